// The fast buffers against the literal full-size rendering, pixel for pixel.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/store/memory_store.h"
#include "render/pattern_painter.h"
#include "render/render_loop.h"
#include "support/literal_painter.h"
#include "support/random_sources.h"
#include "support/sim_target.h"

namespace quorvels {
namespace {

using testing::LiteralPainter;
using testing::SeededRandom;
using testing::SimTarget;

// Gives both targets the same picture when called with the same seed. On noise, a pixel wrongly
// drawn or wrongly left alone is unlikely to match by chance. The region is reset at the end, so
// that the first comparison covers the first band only.
void FillWithNoise(Image& image, uint32_t seed) {
  std::mt19937 gen(seed);
  for (int32_t y = 0; y < image.height(); ++y) {
    for (int32_t x = 0; x < image.width(); ++x) {
      image.at(x, y) = gen() & 0xFFFFFFu;
    }
  }
  image.TakeDirty();
}

// Where a band's box lies against the target.
struct Placement {
  // Totals over all bands of a test, which must end above a floor for each kind, so that a change
  // of sizes or curves cannot quietly drop one from the coverage.
  int inside = 0;
  int straddling = 0;
  int outside = 0;
};

// Goes by the four corners alone: a band that crosses the target with every corner beyond it
// counts as outside.
void Classify(const SweepCurves& curves, int32_t i, int32_t width, int32_t height,
              Placement& placement) {
  int in = 0;
  // Round the band: forwards along the first curve, then back along the second.
  const POINT corners[] = {curves.SweepPts[0][i], curves.SweepPts[0][i + 1],
                           curves.SweepPts[1][i + 1], curves.SweepPts[1][i]};
  for (const POINT& p : corners) {
    in += p.x >= 0 && p.y >= 0 && p.x < width && p.y < height;
  }
  if (in == 4) {
    ++placement.inside;
  } else if (in == 0) {
    ++placement.outside;
  } else {
    ++placement.straddling;
  }
}

// Tests that do not count passes by size give 0 for the last field.
struct Size {
  int32_t width;
  int32_t height;
  int passes;
};

// Both painters draw the same passes: the same draws for each pattern, the same curves.
TEST(RenderEquivalence, StepsAndPassesOnManyTargetSizes) {
  const Size sizes[] = {{640, 480, 12}, {97, 61, 60}, {50, 30, 80},
                        {13, 9, 120},   {300, 7, 60}, {1, 1, 40}};
  Placement placement;
  int steps = 0;
  for (const Size& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    sim::SimPlatform sim;
    // One source feeds the curves that both painters share. The numbers for the patterns come from
    // separate sources below, so painting cannot disturb the curves.
    SeededRandom curve_random(size.width * 31 + size.height);
    sim.random.Use(curve_random);
    SimTarget fast_target(sim, size.width, size.height);
    SimTarget literal_target(sim, size.width, size.height);
    FillWithNoise(fast_target.hdc(), 1);
    FillWithNoise(literal_target.hdc(), 1);
    TilePainter fast;
    LiteralPainter literal;
    fast.CreateBuffers(fast_target, size.width, size.height);
    literal.CreateBuffers(literal_target, size.width, size.height);
    // Two sources with one seed: a painter that takes one number too many or too few gets out of
    // step, and the comparison of Taken shows it in the same pass.
    SeededRandom fast_random(77);
    SeededRandom literal_random(77);
    std::mt19937 settings_gen(size.width);

    Settings settings;
    settings.Wiggliness = 2;
    settings.SweepSteps = 25;
    SweepCurves curves;
    SeedCurves(curves, size.width, size.height, 1, settings, curve_random);
    for (int pass = 0; pass < size.passes; ++pass) {
      // New bounds every pass: tiles from 4 to 141 pixels, larger than the small targets.
      settings.MinSize = static_cast<int16_t>(4 + settings_gen() % 138);
      // Runs from MinSize up to 141. At the largest MinSize, 141, the divisor is 1 and not 0, and
      // both bounds are 141.
      settings.MaxSize =
          static_cast<int16_t>(settings.MinSize + settings_gen() % (142 - settings.MinSize));
      settings.MinGrain = static_cast<int16_t>(1 + settings_gen() % 23);
      settings.MaxGrain = 23;
      settings.MinContrast = static_cast<int16_t>(1 + settings_gen() % 23);
      settings.MaxContrast = 23;
      // Passes 6, 13, 20 and so on. The curves are seeded anew right after the change, before any
      // step is evaluated with the new degree and count.
      if (pass % 7 == 6) {
        // A restart with another degree and step count.
        settings.Wiggliness = static_cast<int16_t>(2 + settings_gen() % 5);
        settings.SweepSteps = static_cast<int16_t>(25 + settings_gen() % 96);
        SeedCurves(curves, size.width, size.height, 1, settings, curve_random);
      }
      fast.MakePattern(size.width, size.height, settings, fast_random);
      literal.MakePattern(size.width, size.height, settings, literal_random);
      ASSERT_EQ(fast_random.Taken(), literal_random.Taken());
      JoinCurves(curves, size.width, size.height, 1, fast_target.hwnd(), settings, sim.platform);
      for (int32_t i = 0; i < settings.SweepSteps; ++i) {
        // The band of step i has points i and i + 1 of both curves as its corners, so the step is
        // evaluated before anything reads them.
        EvalStep(curves, i, settings);
        Classify(curves, i, size.width, size.height, placement);
        fast.RevealBand(i, fast_target, curves);
        literal.RevealBand(i, literal_target, curves);
        // Taking the region resets it, so each comparison is about one band. A wrong region is
        // thus pinned to its step, a wrong pixel only to its pass.
        ASSERT_EQ(fast_target.hdc().TakeDirty(), literal_target.hdc().TakeDirty())
            << "pass " << pass << " step " << i;
        ++steps;
      }
      ASSERT_EQ(fast_target.image(), literal_target.image()) << "pass " << pass;
    }
  }
  // The sizes add up to 372 passes of 25 steps or more, at least 9300, so this fails only if a
  // large part of the loops was skipped.
  EXPECT_GT(steps, 5000);
  // The margins around the small targets carry many bands over and past their edges.
  EXPECT_GT(placement.inside, 100);
  EXPECT_GT(placement.straddling, 100);
  EXPECT_GT(placement.outside, 100);
}

// Bands anywhere, far outside included, on one pattern.
TEST(RenderEquivalence, RandomBandsAroundTheTarget) {
  for (const Size& size : {Size{60, 40, 0}, Size{20, 90, 0}, Size{5, 3, 0}}) {
    sim::SimPlatform sim;
    SimTarget fast_target(sim, size.width, size.height);
    SimTarget literal_target(sim, size.width, size.height);
    FillWithNoise(fast_target.hdc(), 2);
    FillWithNoise(literal_target.hdc(), 2);
    TilePainter fast;
    LiteralPainter literal;
    fast.CreateBuffers(fast_target, size.width, size.height);
    literal.CreateBuffers(literal_target, size.width, size.height);
    Settings settings;
    settings.MinSize = 4;
    settings.MaxSize = 30;
    // Equal bounds leave a single possible value for grain and contrast.
    settings.MinGrain = settings.MaxGrain = 10;
    settings.MinContrast = settings.MaxContrast = 10;
    SeededRandom fast_random(8);
    SeededRandom literal_random(8);
    fast.MakePattern(size.width, size.height, settings, fast_random);
    literal.MakePattern(size.width, size.height, settings, literal_random);

    SweepCurves curves;
    // Two curves of two points make one band, step 0, whose corners are replaced in every round.
    curves.SweepPts.assign(2, std::vector<POINT>(2));
    std::mt19937 gen(size.width);
    // For a width of 60, x runs from -120 to 180, so that a band can miss the target, cut its edge
    // or cover it whole.
    std::uniform_int_distribution<int32_t> x(-2 * size.width, 3 * size.width);
    std::uniform_int_distribution<int32_t> y(-2 * size.height, 3 * size.height);
    for (int band = 0; band < 3000; ++band) {
      for (auto& curve : curves.SweepPts) {
        for (POINT& p : curve) {
          p = {x(gen), y(gen)};
        }
      }
      fast.RevealBand(0, fast_target, curves);
      literal.RevealBand(0, literal_target, curves);
      ASSERT_EQ(fast_target.hdc().TakeDirty(), literal_target.hdc().TakeDirty()) << band;
      // The targets are not reset between bands, so the pictures build up; comparing after each
      // band names the first one that differs.
      ASSERT_EQ(fast_target.image(), literal_target.image()) << band;
    }
  }
}

// The bands where joining a row's fill and outline into one copy could go wrong, one at a
// time on the same noisy picture: the picture and the changed region as the literal one's.
TEST(RenderEquivalence, NamedBandsMatch) {
  struct Band {
    const char* name = "";
    std::array<POINT, 4> corners;  // SweepPts[0][0], [0][1], [1][1], [1][0]
  };
  // The target is 40 x 24, so its last column is 39 and its last row 23.
  const Band bands[] = {
      {"bow-tie", {{{4, 4}, {30, 20}, {30, 4}, {4, 20}}}},
      {"concave, the outline apart from the fill", {{{2, 2}, {38, 4}, {12, 12}, {36, 22}}}},
      {"chevron", {{{2, 2}, {36, 11}, {2, 21}, {14, 11}}}},
      {"wholly left", {{{-20, 3}, {-4, 5}, {-3, 15}, {-18, 14}}}},
      {"wholly right", {{{42, 3}, {55, 5}, {56, 15}, {41, 14}}}},
      {"wholly above", {{{5, -14}, {25, -12}, {26, -2}, {4, -3}}}},
      {"wholly below", {{{5, 26}, {25, 28}, {26, 40}, {4, 39}}}},
      {"over the left", {{{-9, 3}, {9, 5}, {8, 15}, {-10, 14}}}},
      {"over the right", {{{30, 3}, {48, 5}, {47, 15}, {31, 14}}}},
      {"over the top", {{{5, -6}, {25, -4}, {26, 8}, {4, 7}}}},
      {"over the bottom", {{{5, 18}, {25, 20}, {26, 31}, {4, 30}}}},
      {"zero area", {{{3, 3}, {20, 12}, {37, 21}, {20, 12}}}},
      {"zero area, shallow", {{{4, 8}, {36, 12}, {36, 12}, {4, 8}}}},
      {"one point", {{{9, 9}, {9, 9}, {9, 9}, {9, 9}}}},
      {"one pixel wide", {{{12, 2}, {12, 2}, {12, 22}, {12, 22}}}},
      {"outline past the fill", {{{0, 8}, {1, 7}, {39, 15}, {39, 16}}}},
      {"steep sliver", {{{6, 0}, {7, 0}, {15, 23}, {14, 23}}}},
  };
  // Fresh targets and painters for each band, always from the same seeds, so that one failing band
  // cannot spoil the next.
  for (const Band& band : bands) {
    SCOPED_TRACE(band.name);
    sim::SimPlatform sim;
    SimTarget fast_target(sim, 40, 24);
    SimTarget literal_target(sim, 40, 24);
    FillWithNoise(fast_target.hdc(), 3);
    FillWithNoise(literal_target.hdc(), 3);
    TilePainter fast;
    LiteralPainter literal;
    fast.CreateBuffers(fast_target, 40, 24);
    literal.CreateBuffers(literal_target, 40, 24);
    Settings settings;
    settings.MinSize = settings.MaxSize = 9;
    settings.MinGrain = settings.MaxGrain = 10;
    settings.MinContrast = settings.MaxContrast = 10;
    SeededRandom fast_random(4);
    SeededRandom literal_random(4);
    fast.MakePattern(40, 24, settings, fast_random);
    literal.MakePattern(40, 24, settings, literal_random);
    SweepCurves curves;
    // The corners go round the band, so the second curve takes them backwards, 3 and then 2. For
    // the bow-tie that gives (4, 4) to (30, 20) and (4, 20) to (30, 4), two curves that cross.
    curves.SweepPts = {{band.corners[0], band.corners[1]}, {band.corners[3], band.corners[2]}};
    fast.RevealBand(0, fast_target, curves);
    literal.RevealBand(0, literal_target, curves);
    // EXPECT, not ASSERT, so that a failure still reports the picture and the remaining bands.
    EXPECT_EQ(fast_target.hdc().TakeDirty(), literal_target.hdc().TakeDirty());
    EXPECT_EQ(fast_target.image(), literal_target.image());
  }
}

// Whole runs of the loop, clears and a restart included, on both painters: at speed 8 every
// step is its own wake-up, at speed 9 a wake-up makes the steps of a display period together
// (the fast painter holding their bands back until the present). Every present shows the
// same picture.
TEST(RenderEquivalence, WholeRunsMatch) {
  struct Pace {
    int16_t speed;
    int32_t delay;
    double refresh_hz;  // 0: no display period, every step shows on its own
    std::size_t min_presents;
  };
  for (const Pace& pace : {Pace{8, 8, 0.0, 500}, Pace{9, 1, 60.0, 300}}) {
    for (const Size& size : {Size{64, 48, 0}, Size{200, 150, 0}, Size{30, 100, 0}}) {
      SCOPED_TRACE("speed " + std::to_string(pace.speed) + ", " + std::to_string(size.width) + "x" +
                   std::to_string(size.height));
      struct Run {
        sim::SimPlatform sim;
        MemoryStore store;
        App app{sim.platform, store};
        SeededRandom random{2024};
        Image final_image;
        std::vector<SimTarget::Present> presents;
        std::vector<ColorRef> back_colors;
      };
      Run runs[2];
      for (int k = 0; k < 2; ++k) {
        Run& run = runs[k];
        run.sim.random.Use(run.random);
        run.sim.desktop.AddForeignWindow("quorvels Configure", {0, 0, 10, 10});
        ScreenInfo screen = run.sim.desktop.Screen();
        screen.refresh_hz = pace.refresh_hz;
        run.sim.desktop.SetScreen(screen);
        Settings& s = run.app.settings;
        s.Speed = pace.speed;  // the dialog's values: a speed and its delay
        s.StepDelay = pace.delay;
        s.Wiggliness = 3;
        s.SweepSteps = 30;
        s.MinSize = 4;
        s.MaxSize = 141;
        s.MinGrain = 1;
        s.MaxGrain = 23;
        s.MinContrast = 1;
        s.MaxContrast = 23;
        s.ClearFreq = 4;
        SimTarget target(run.sim, size.width, size.height, 0x123456);
        target.KeepShownHashes();
        const int32_t start = run.sim.clock.TickCount();
        run.sim.events.At(start + 2000, [&] {
          run.app.settings.RestartPending = true;
          run.app.settings.Wiggliness = 5;
        });
        run.sim.events.At(start + 6000, [&] { target.Close(); });
        run.sim.events.SetTimeLimitAfter(10000);
        TilePainter fast;
        LiteralPainter literal;
        if (k == 0) {
          RunPatternWith(RenderContextOf(run.app), target, fast);
        } else {
          RunPatternWith(RenderContextOf(run.app), target, literal);
        }
        EXPECT_FALSE(run.sim.events.TimeLimitHit());
        run.final_image = target.image();
        run.presents = target.presents();
        run.back_colors = target.back_colors();
      }
      EXPECT_GT(runs[0].presents.size(), pace.min_presents);
      EXPECT_GT(runs[0].back_colors.size(), 3u);
      EXPECT_EQ(runs[0].random.Taken(), runs[1].random.Taken());
      EXPECT_EQ(runs[0].final_image, runs[1].final_image);
      EXPECT_EQ(runs[0].back_colors, runs[1].back_colors);
      ASSERT_EQ(runs[0].presents.size(), runs[1].presents.size());
      for (std::size_t p = 0; p < runs[0].presents.size(); ++p) {
        EXPECT_EQ(runs[0].presents[p].region, runs[1].presents[p].region) << p;
        EXPECT_EQ(runs[0].presents[p].tick, runs[1].presents[p].tick) << p;
        EXPECT_EQ(runs[0].presents[p].shown_hash, runs[1].presents[p].shown_hash) << p;
      }
    }
  }
}

}  // namespace
}  // namespace quorvels
