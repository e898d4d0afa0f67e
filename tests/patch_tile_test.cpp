#include "render/patch_tile.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "base/numbers.h"
#include "platform/ui/standard_random.h"
#include "support/literal_painter.h"
#include "support/random_sources.h"
#include "support/sim_target.h"

namespace quorvels {
namespace {

using testing::DrawFor;
using testing::ScriptedRandom;
using testing::SeededRandom;

TEST(PatchChannel, ReflectsThenClamps) {
  struct Case {
    int16_t base, offset, value;
  } cases[] = {
      {0, -7, 7},                      // would go below 0: turned to the other side
      {250, 10, 240},                  // would pass 255
      {100, -300, 255},                // turned, and still out of range on the other side
      {5, 300, 0},                     // likewise downwards
      {77, 0, 77},      {10, -10, 0},  // exactly 0 is inside
      {245, 10, 255},                  // exactly 255 is inside
      {128, -6, 122},   {128, 6, 134},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PatchChannel(c.base, c.offset), c.value) << c.base << " " << c.offset;
  }
}

Settings TileSettings(int16_t min_size, int16_t max_size) {
  Settings s;
  s.MinSize = min_size;
  s.MaxSize = max_size;
  s.MinGrain = 3;
  s.MaxGrain = 3;
  s.MinContrast = 2;
  s.MaxContrast = 2;
  return s;
}

TEST(DrawPatchTile, ScriptedTwoByTwoTile) {
  // Grain 3 and contrast 2 give offsets 2 (k - 3) for a draw picking k out of 7.
  const auto off = [](int k) { return DrawFor(k, 7.0); };
  ScriptedRandom script({
      0.5f, 0.25f, 0.0f,       // base 128, 64, 0
      0.99f,                   // size: MinSize = MaxSize, yet the draw is taken
      0.0f, 0.0f,              // grain 3, contrast 2
      off(6), off(0), off(0),  // pixel 0 at (0, 0): +6, -6, -6 (blue turns to +6)
      off(3), off(6), off(3),  // pixel 1 at (0, 1): 0, +6, 0
      off(1), off(5), off(2),  // pixel 2 at (1, 0): -4, +4, -2 (blue turns to +2)
      off(4), off(2), off(6),  // pixel 3 at (1, 1): +2, -2, +6
  });
  const PatchTile tile = DrawPatchTile(TileSettings(2, 2), script);
  EXPECT_EQ(script.Left(), 0u);
  ASSERT_EQ(tile.PatchSize, 2);
  EXPECT_EQ(tile.At(0, 0), 0x863A06u);  // 134, 58, 6
  EXPECT_EQ(tile.At(0, 1), 0x804600u);  // 128, 70, 0
  EXPECT_EQ(tile.At(1, 0), 0x7C4402u);  // 124, 68, 2
  EXPECT_EQ(tile.At(1, 1), 0x823E06u);  // 130, 62, 6
}

TEST(DrawPatchTile, TakesSixPlusThreeDrawsPerPixel) {
  SeededRandom random(11);
  const Settings settings = TileSettings(4, 141);
  std::size_t before = 0;
  bool saw_small = false;
  bool saw_large = false;
  for (int pass = 0; pass < 40; ++pass) {
    const PatchTile tile = DrawPatchTile(settings, random);
    const std::size_t n = tile.PatchSize;
    ASSERT_GE(n, 4u);
    ASSERT_LE(n, 141u);
    saw_small |= n < 40;
    saw_large |= n > 100;
    EXPECT_EQ(random.Taken() - before, 6 + 3 * n * n);
    before = random.Taken();
  }
  EXPECT_TRUE(saw_small && saw_large) << "sizes spread over the range";
}

TEST(DrawPatchTile, SizeBelowOneIsAnErrorAfterTheSixDraws) {
  ScriptedRandom script({0.1f, 0.2f, 0.3f, 0.0f, 0.4f, 0.5f});
  EXPECT_THROW(DrawPatchTile(TileSettings(0, 0), script), std::domain_error);
  EXPECT_EQ(script.Left(), 0u);
}

// The tile made the plain way, one draw and one computation per channel, as the reference for
// the table and the batched draws of DrawPatchTile.
PatchTile ReferenceTile(const Settings& settings, RandomSource& random) {
  int16_t base[3] = {};
  for (int16_t& channel : base) {
    channel = static_cast<int16_t>(std::floor(random.Next() * 256.0f));
  }
  const auto size_range = static_cast<float>(settings.MaxSize - settings.MinSize + 1);
  const float size = static_cast<float>(settings.MinSize) + std::floor(random.Next() * size_range);
  const int16_t patch_size = RoundToInt16(size);
  const auto grain =
      static_cast<float>(settings.MinGrain + static_cast<double>(random.Next()) *
                                                 (settings.MaxGrain - settings.MinGrain + 0.1));
  const auto contrast = static_cast<float>(settings.MinContrast +
                                           static_cast<double>(random.Next()) *
                                               (settings.MaxContrast - settings.MinContrast + 0.1));
  if (patch_size < 1) throw std::domain_error("patch size below 1");
  PatchTile tile;
  tile.PatchSize = patch_size;
  tile.pixels.assign(static_cast<std::size_t>(patch_size) * patch_size, kBlack);
  const float spread = 2.0f * grain + 1.0f;
  for (int32_t x = 0; x < patch_size; ++x) {
    for (int32_t y = 0; y < patch_size; ++y) {
      int16_t value[3] = {};
      for (int c = 0; c < 3; ++c) {
        const float offset = contrast * (std::floor(random.Next() * spread) - grain);
        value[c] = PatchChannel(base[c], RoundToInt16(offset));
      }
      tile.pixels[static_cast<std::size_t>(y) * patch_size + x] =
          PixelFromColorRef(PackColorRef(value[0], value[1], value[2]));
    }
  }
  return tile;
}

// Draws spread beyond [0, 1): 2u - 0.5 for a seeded u, so some fall outside every table.
class WideRandom : public RandomSource {
 public:
  explicit WideRandom(uint32_t seed) : inner_(seed) {}
  float Next() override { return inner_.Next() * 2.0f - 0.5f; }
  void SeedFromClock() override {}

 private:
  StandardRandom inner_;
};

// What a tile maker gave for one seed: the tile or the error, and where the sequence stood.
struct Outcome {
  PatchTile tile;
  std::string error;
  float next_draw = 0.0f;
};

template <typename Random>
Outcome Make(PatchTile (*maker)(const Settings&, RandomSource&), const Settings& settings,
             uint32_t seed) {
  Random random(seed);
  RandomSource& source = random;
  Outcome outcome;
  try {
    outcome.tile = maker(settings, source);
  } catch (const std::exception& e) {
    outcome.error = typeid(e).name() + std::string(": ") + e.what();
  }
  outcome.next_draw = source.Next();
  return outcome;
}

TEST(DrawPatchTile, SameTilesAndDrawsAsOneDrawAtATime) {
  struct Case {
    const char* name = "";
    int16_t min_size = 0, max_size = 0, min_grain = 0, max_grain = 0, min_contrast = 0,
            max_contrast = 0;
    bool some_fail = false;  // some seeds end in an error
    bool wide_draws = false;
  } cases[] = {
      {"defaults", 8, 70, 3, 13, 2, 11},
      {"one pixel", 1, 1, 1, 23, 1, 23},
      {"all sizes", 1, 141, 1, 23, 1, 23},
      {"largest, roughest", 141, 141, 23, 23, 23, 23},
      {"finest, flattest", 20, 40, 1, 1, 1, 1},
      {"grain near 0: a one-entry table", 5, 30, 0, 0, 3, 9},
      {"negative grain: no table", 5, 30, -9, -2, 3, 9},
      {"grain beyond the table", 5, 30, 200, 300, 1, 2},
      {"negative contrast", 5, 30, 3, 13, -23, -1},
      {"zero contrast", 5, 30, 3, 13, 0, 0},
      {"offsets beyond 16 bits", 5, 30, 23, 23, 2000, 2000, true},
      {"some offsets beyond 16 bits", 5, 30, 10, 23, 1400, 2000, true},
      {"size below 1", -3, 0, 3, 13, 2, 11, true},
      {"draws outside [0, 1), sizes below 1", 5, 60, 1, 23, 1, 23, true, true},
  };
  for (const Case& c : cases) {
    Settings settings = TileSettings(c.min_size, c.max_size);
    settings.MinGrain = c.min_grain;
    settings.MaxGrain = c.max_grain;
    settings.MinContrast = c.min_contrast;
    settings.MaxContrast = c.max_contrast;
    int errors = 0;
    for (uint32_t seed = 1; seed <= 25; ++seed) {
      const auto make = [&](auto maker) {
        return c.wide_draws ? Make<WideRandom>(maker, settings, seed)
                            : Make<StandardRandom>(maker, settings, seed);
      };
      const Outcome expected = make(&ReferenceTile);
      const Outcome actual = make(&DrawPatchTile);
      errors += !expected.error.empty();
      ASSERT_EQ(actual.error, expected.error) << c.name << ", seed " << seed;
      ASSERT_EQ(actual.tile.PatchSize, expected.tile.PatchSize) << c.name << ", seed " << seed;
      ASSERT_EQ(actual.tile.pixels, expected.tile.pixels) << c.name << ", seed " << seed;
      EXPECT_EQ(actual.next_draw, expected.next_draw) << c.name << ", seed " << seed;
    }
    EXPECT_EQ(errors > 0, c.some_fail) << c.name << ": " << errors << " of 25 seeds failed";
  }
}

// Offsets are single-precision products: a pass where contrast * (k - grain) rounds to another
// whole number once the product is rounded to float, against the same tile made one draw at a
// time. The grain draw 0 makes the grain exactly 23, so k - grain is a whole j; the contrast
// draw is searched for a product that crosses a rounding boundary.
TEST(DrawPatchTile, OffsetsAreRoundedAsSinglePrecisionProducts) {
  if (FLT_EVAL_METHOD != 0) {
    GTEST_SKIP() << "float expressions are evaluated in a wider precision here";
  }
  Settings settings = TileSettings(4, 4);
  settings.MinGrain = 23;
  settings.MaxGrain = 23;
  settings.MinContrast = 1;
  settings.MaxContrast = 5;
  float contrast_draw = -1.0f;
  int32_t critical_k = -1;
  for (uint32_t i = 1; i < (1u << 24) && critical_k < 0; ++i) {
    const float u = static_cast<float>(i) / 16777216.0f;
    const auto contrast = static_cast<float>(1 + static_cast<double>(u) * (5 - 1 + 0.1));
    for (int32_t k = 0; k < 47; ++k) {
      const float j = static_cast<float>(k) - 23.0f;
      // Within 120 of the base 128 no channel is reflected or clamped.
      const double exact = static_cast<double>(contrast) * j;
      if (std::fabs(exact) < 120 && RoundToInt16(contrast * j) != RoundToInt16(exact)) {
        contrast_draw = u;
        critical_k = k;
        break;
      }
    }
  }
  ASSERT_GE(critical_k, 0) << "no contrast found whose products round differently in float";
  std::vector<float> draws = {0.5f, 0.5f, 0.5f, 0.0f, 0.0f, contrast_draw};
  for (int32_t d = 0; d < 3 * 16; ++d) draws.push_back(DrawFor((critical_k + d) % 47, 47.0));
  ScriptedRandom script(draws);
  ScriptedRandom replay(draws);
  const PatchTile tile = DrawPatchTile(settings, script);
  const PatchTile expected = ReferenceTile(settings, replay);
  EXPECT_EQ(tile.pixels, expected.pixels);
  // The first pixel's red channel took the critical k.
  const auto contrast = static_cast<float>(1 + static_cast<double>(contrast_draw) * (5 - 1 + 0.1));
  const int16_t offset = RoundToInt16(contrast * (static_cast<float>(critical_k) - 23.0f));
  EXPECT_EQ(static_cast<int32_t>(tile.At(0, 0) >> 16), 128 + offset);
  EXPECT_EQ(script.Left(), 0u);
}

TEST(CountTiles, RoundsHalfToEvenAndChecksPositions) {
  struct Case {
    int32_t width;
    int16_t nx;
  } cases[] = {{1024, 11}, {240, 2}, {40, 0}, {96, 1}, {144, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(CountTiles(c.width, 768, 96).nx, c.nx) << c.width;
  }
  EXPECT_EQ(CountTiles(1024, 768, 96).ny, 8);
  EXPECT_THROW(CountTiles(1024, 768, 0), std::domain_error);
  EXPECT_THROW(CountTiles(40000, 100, 4), std::range_error);  // the last tile at x = 40000
}

// The literal tiling copies tiles through column nx and row ny, which always reaches the right
// and bottom edges.
TEST(LiteralPattern, TilesReachEveryPixel) {
  sim::SimPlatform sim;
  for (int32_t width : {1024, 240, 40}) {
    testing::LiteralPainter painter;
    testing::SimTarget target(sim, width, 100);
    painter.CreateBuffers(target, width, 100);
    painter.MarkPattern();
    SeededRandom random(3);
    const Settings settings = TileSettings(96, 96);
    SeededRandom replay(3);
    painter.MakePattern(width, 100, settings, random);
    const PatchTile tile = DrawPatchTile(settings, replay);
    for (int32_t y = 0; y < 100; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        ASSERT_EQ(painter.pattern().at(x, y), tile.At(x % 96, y % 96))
            << "width " << width << " pixel " << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace quorvels
