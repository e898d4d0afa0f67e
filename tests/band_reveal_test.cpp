#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/raster/polygon.h"
#include "render/pattern_painter.h"
#include "render/render_buffers.h"
#include "support/literal_painter.h"
#include "support/random_sources.h"
#include "support/sim_target.h"

namespace quorvels {
namespace {

constexpr int32_t kWidth = 40;
constexpr int32_t kHeight = 30;
constexpr int16_t kTile = 7;

// Every pixel different, black and white among them, so a stray AND or OR shows.
void FillWithNoise(Image& image) {
  std::mt19937 gen(99);
  for (int32_t y = 0; y < image.height(); ++y) {
    for (int32_t x = 0; x < image.width(); ++x) {
      image.at(x, y) = gen() & 0xFFFFFFu;
    }
  }
  image.at(0, 0) = kBlack;
  image.at(1, 0) = kWhite;
  image.TakeDirty();
}

struct Band {
  const char* name = "";
  std::array<POINT, 4> corners{};  // SweepPts[0][0], [0][1], [1][1], [1][0]
  PixelRect presented{};           // what the next Refresh shows
  bool changes = false;            // whether any pixel of the target changes
};

class BandRevealTest : public ::testing::TestWithParam<bool> {
 protected:
  BandRevealTest() : target(sim, kWidth, kHeight) {
    if (GetParam()) {
      painter = std::make_unique<testing::LiteralPainter>();
    } else {
      painter = std::make_unique<TilePainter>();
    }
    painter->CreateBuffers(target, kWidth, kHeight);
    Settings settings;
    settings.MinSize = settings.MaxSize = kTile;
    settings.MinGrain = settings.MaxGrain = 20;
    settings.MinContrast = settings.MaxContrast = 9;
    testing::SeededRandom random(5);
    painter->MakePattern(kWidth, kHeight, settings, random);
    testing::SeededRandom replay(5);
    tile = DrawPatchTile(settings, replay);
    curves.SweepPts.assign(2, std::vector<POINT>(4));
    FillWithNoise(target.hdc());
  }

  void Reveal(const Band& band) {
    curves.SweepPts[0][0] = band.corners[0];
    curves.SweepPts[0][1] = band.corners[1];
    curves.SweepPts[1][1] = band.corners[2];
    curves.SweepPts[1][0] = band.corners[3];
    painter->RevealBand(0, target, curves);
  }

  sim::SimPlatform sim;
  testing::SimTarget target;
  std::unique_ptr<PatternPainter> painter;
  PatchTile tile;
  SweepCurves curves;
};

TEST_P(BandRevealTest, OnlyTheBandsPixelsTakeThePattern) {
  const Band bands[] = {
      {"inside", {{{5, 5}, {20, 6}, {22, 18}, {4, 15}}}, {4, 5, 23, 19}, true},
      {"one pixel", {{{10, 12}, {10, 12}, {10, 12}, {10, 12}}}, {10, 12, 11, 13}, true},
      {"self-crossing", {{{5, 5}, {15, 15}, {15, 5}, {5, 15}}}, {5, 5, 16, 16}, true},
      // The box still reaches x = 0, where the mask stays white: presented, unchanged.
      {"wholly left", {{{-10, 3}, {-2, 3}, {-2, 9}, {-10, 9}}}, {0, 3, 1, 10}, false},
      {"wholly right", {{{45, 3}, {50, 3}, {50, 9}, {45, 9}}}, {}, false},
      {"wholly below", {{{3, 31}, {9, 31}, {9, 40}, {3, 40}}}, {}, false},
      {"straddling the bottom right",
       {{{30, 20}, {50, 20}, {50, 40}, {30, 40}}},
       {30, 20, 40, 30},
       true},
      {"straddling the top left", {{{-6, -4}, {8, -3}, {9, 6}, {-5, 7}}}, {0, 0, 10, 8}, true},
  };
  for (const Band& band : bands) {
    SCOPED_TRACE(band.name);
    FillWithNoise(target.hdc());
    const Image before = target.image();
    Reveal(band);
    target.Refresh();
    EXPECT_EQ(target.presents().back().region, band.presented);

    Image covered(kWidth, kHeight, kBlack);
    const std::array<POINT, 5> poly{band.corners[0], band.corners[1], band.corners[2],
                                    band.corners[3], band.corners[0]};
    Polygon(covered, poly, kWhite, kWhite);
    int changed = 0;
    for (int32_t y = 0; y < kHeight; ++y) {
      for (int32_t x = 0; x < kWidth; ++x) {
        const Pixel expected =
            covered.at(x, y) == kWhite ? tile.At(x % kTile, y % kTile) : before.at(x, y);
        ASSERT_EQ(target.image().at(x, y), expected) << x << "," << y;
        changed += target.image().at(x, y) != before.at(x, y);
      }
    }
    EXPECT_EQ(changed > 0, band.changes);
  }
}

TEST_P(BandRevealTest, BuffersKeepTheirSizeWhenTheTargetGrows) {
  target.hdc().Resize(60, 50, kBlack);
  target.hdc().TakeDirty();
  Reveal({"", {{{35, 25}, {55, 25}, {55, 45}, {35, 45}}}, {}, true});
  // Only the part inside the 40 x 30 the buffers were made for.
  EXPECT_EQ(target.hdc().TakeDirty(), (PixelRect{35, 25, 40, 30}));
  EXPECT_EQ(target.image().at(45, 35), kBlack);
  EXPECT_EQ(target.image().at(36, 26), tile.At(36 % kTile, 26 % kTile));
}

// The loop holds a wake-up's bands and settles them before the present: the picture and what
// the present shows are those of revealing them one by one, also where two bands share rows
// with a gap between them, and where the target shrank before the settle.
TEST_P(BandRevealTest, HeldBandsSettleAsTheirRevealsOneByOne) {
  struct Sequence {
    const char* name;
    std::vector<std::array<POINT, 4>> bands;
    PixelRect shrink_to{};                // the target's new size before the settle, if not empty
    std::size_t shrink_after = SIZE_MAX;  // or after this many bands, before the next
  };
  const std::vector<std::array<POINT, 4>> neighbours = {
      {{{2, 0}, {6, 0}, {9, 29}, {4, 29}}},
      {{{6, 0}, {11, 0}, {14, 29}, {9, 29}}},
      {{{11, 0}, {15, 0}, {20, 29}, {14, 29}}},
      {{{15, 0}, {22, 0}, {25, 29}, {20, 29}}},
  };
  const Sequence sequences[] = {
      {"a pass's neighbours", neighbours},
      {"apart in the same rows",
       {{{{2, 3}, {8, 3}, {8, 20}, {2, 20}}},
        {{{20, 5}, {26, 5}, {26, 25}, {20, 25}}},
        {{{10, 1}, {14, 1}, {14, 28}, {10, 28}}}}},
      {"self-crossing and overlapping",
       {{{{5, 5}, {15, 15}, {15, 5}, {5, 15}}},
        {{{8, 2}, {30, 4}, {28, 27}, {9, 24}}},
        {{{-6, -4}, {8, -3}, {9, 6}, {-5, 7}}},
        {{{30, 20}, {50, 20}, {50, 40}, {30, 40}}}}},
      {"the target shrinks before the settle", neighbours, {0, 0, 12, 20}},
      // The band after the shrink lies apart from the held one in the same rows, which are
      // then written at once: only what is left of them in the narrower target.
      {"the target shrinks between two bands",
       {{{{6, 2}, {26, 2}, {26, 20}, {6, 20}}}, {{{1, 4}, {3, 4}, {3, 18}, {1, 18}}}},
       {0, 0, 12, 25},
       1},
  };
  for (const Sequence& sequence : sequences) {
    SCOPED_TRACE(sequence.name);
    const auto place = [&](const std::array<POINT, 4>& corners) {
      curves.SweepPts[0][0] = corners[0];
      curves.SweepPts[0][1] = corners[1];
      curves.SweepPts[1][1] = corners[2];
      curves.SweepPts[1][0] = corners[3];
    };
    const auto shrink = [&] {
      if (sequence.shrink_to.Empty()) return;
      target.hdc().Resize(sequence.shrink_to.Width(), sequence.shrink_to.Height(), kBlack);
    };
    const auto shrink_between = [&](std::size_t done) {
      if (done == sequence.shrink_after) shrink();
    };
    const auto shrink_at_end = [&] {
      if (sequence.shrink_after == SIZE_MAX) shrink();
    };
    FillWithNoise(target.hdc());
    for (std::size_t k = 0; k < sequence.bands.size(); ++k) {
      shrink_between(k);
      place(sequence.bands[k]);
      painter->RevealBand(0, target, curves);
    }
    shrink_at_end();
    const std::vector<PixelRect> one_by_one_parts = target.image().DirtyParts();
    target.Refresh();
    const Image one_by_one = target.image();
    const PixelRect one_by_one_shown = target.presents().back().region;

    target.hdc().Resize(kWidth, kHeight, kBlack);
    FillWithNoise(target.hdc());
    for (std::size_t k = 0; k < sequence.bands.size(); ++k) {
      shrink_between(k);
      place(sequence.bands[k]);
      painter->HoldBand(0, target, curves);
    }
    shrink_at_end();
    painter->Settle();
    EXPECT_EQ(target.image().DirtyParts(), one_by_one_parts);
    target.Refresh();
    EXPECT_EQ(target.presents().back().region, one_by_one_shown);
    EXPECT_EQ(target.image(), one_by_one);
    target.hdc().Resize(kWidth, kHeight, kBlack);
  }
}

INSTANTIATE_TEST_SUITE_P(FastAndLiteral, BandRevealTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Literal" : "Fast"; });

}  // namespace
}  // namespace quorvels
