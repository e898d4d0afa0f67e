#include "render/run_pattern.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "platform/store/memory_store.h"
#include "render/pattern_painter.h"
#include "render/render_loop.h"
#include "support/random_sources.h"
#include "support/sim_target.h"

namespace quorvels {
namespace {

using testing::CountingRandom;
using testing::DrawFor;
using testing::ScriptedRandom;
using testing::SeededRandom;
using testing::SimTarget;

// The production painter, watched: what the loop asked for, when, and after how many draws.
class SpyPainter : public PatternPainter {
 public:
  struct Band {
    int32_t i = 0;
    int32_t tick = 0;
    std::size_t draws = 0;
    std::array<POINT, 4> corners{};     // [0][i], [0][i + 1], [1][i + 1], [1][i]
    std::array<POINT, 2> end_points{};  // both curves' P(W+1), rounded
  };
  struct Pass {
    std::size_t draws_before = 0;
    std::size_t pattern_draws = 0;
    std::vector<Band> bands;
  };

  SpyPainter(sim::SimPlatform& sim, const Settings& settings, const CountingRandom& draws)
      : sim_(sim), settings_(settings), draws_(draws) {}

  void CreateBuffers(Target& target, int32_t width, int32_t height) override {
    calls.push_back("create " + std::to_string(width) + "x" + std::to_string(height));
    inner_.CreateBuffers(target, width, height);
  }
  void MakePattern(int32_t width, int32_t height, const Settings& settings,
                   RandomSource& random) override {
    calls.emplace_back("pattern");
    passes.push_back({draws_.Taken(), 0, {}});
    if (on_pattern) {
      on_pattern(static_cast<int>(passes.size()) - 1);
    }
    const std::size_t before = draws_.Taken();
    inner_.MakePattern(width, height, settings, random);
    passes.back().pattern_draws = draws_.Taken() - before;
  }
  void RevealBand(int32_t i, Target& target, const SweepCurves& curves) override {
    Band band;
    band.i = i;
    band.tick = sim_.clock.TickCount();
    band.draws = draws_.Taken();
    band.corners = {curves.SweepPts.at(0).at(i), curves.SweepPts.at(0).at(i + 1),
                    curves.SweepPts.at(1).at(i + 1), curves.SweepPts.at(1).at(i)};
    const int32_t w = settings_.Wiggliness;
    for (int c = 0; c < 2; ++c) {
      band.end_points[c] = {RoundToInt32(curves.CurveX.at(c).at(w + 1)),
                            RoundToInt32(curves.CurveY.at(c).at(w + 1))};
    }
    passes.back().bands.push_back(band);
    ++bands;
    inner_.RevealBand(i, target, curves);
    if (on_band) {
      on_band(static_cast<int>(passes.size()) - 1, i);
    }
  }
  void FreeBuffers() override {
    calls.push_back("free after " + std::to_string(draws_.Taken()) + " draws");
    inner_.FreeBuffers();
  }

  std::vector<std::string> calls;
  std::vector<Pass> passes;
  int bands = 0;
  std::function<void(int pass)> on_pattern;
  std::function<void(int pass, int32_t i)> on_band;

 private:
  sim::SimPlatform& sim_;
  const Settings& settings_;
  const CountingRandom& draws_;
  TilePainter inner_;
};

// A run of its own for one table row: a fresh platform with the dialog open (so the store is
// not read), the given settings, counted draws and a watched painter.
struct SeparateRun {
  SeparateRun(const Settings& settings, uint32_t seed) : random(seed) {
    sim.random.Use(counter);
    sim.desktop.AddForeignWindow("quorvels Configure", {0, 0, 10, 10});
    app.settings = settings;
  }

  sim::SimPlatform sim;
  SeededRandom random;
  CountingRandom counter{random};
  MemoryStore store;
  App app{sim.platform, store};
  SimTarget target{sim, 64, 48};
  SpyPainter spy{sim, app.settings, counter};
};

class RunPatternTest : public ::testing::Test {
 protected:
  explicit RunPatternTest(int32_t start_tick = 1000, int32_t width = 64, int32_t height = 48)
      : sim(start_tick), target(sim, width, height, 0x336699) {
    sim.random.Use(draws);
    dialog = sim.desktop.AddForeignWindow("quorvels Configure", {0, 0, 10, 10});
    Settings& s = app.settings;
    s.Speed = 9;
    s.StepDelay = 1;
    s.Wiggliness = 2;
    s.SweepSteps = 25;
    s.MinSize = 4;
    s.MaxSize = 12;
    s.MinGrain = 1;
    s.MaxGrain = 5;
    s.MinContrast = 1;
    s.MaxContrast = 5;
    s.ClearFreq = 0;
    sim.events.SetTimeLimitAfter(10'000'000);
  }

  void Run() {
    RunPatternWith(RenderContextOf(app), target, spy);
    EXPECT_FALSE(sim.events.TimeLimitHit()) << "the run was ended by the time limit";
  }
  // Ends the run as pass number `pass` begins.
  void CloseAtPass(int pass) {
    spy.on_pattern = [this, pass](int p) {
      if (p == pass) {
        target.Close();
      }
    };
  }

  sim::SimPlatform sim;
  MemoryStore store;
  App app{sim.platform, store};
  SeededRandom seeded{42};
  CountingRandom draws{seeded};
  SimTarget target;
  WindowHandle dialog = 0;
  SpyPainter spy{sim, app.settings, draws};
};

TEST_F(RunPatternTest, PassesSweepEveryStepAndEndAtTheEndControlPoints) {
  CloseAtPass(3);
  Run();
  ASSERT_EQ(spy.passes.size(), 4u);
  for (std::size_t p = 0; p < 3; ++p) {
    const auto& bands = spy.passes[p].bands;
    ASSERT_EQ(bands.size(), 25u) << "pass " << p;
    for (std::size_t k = 0; k < bands.size(); ++k) {
      EXPECT_EQ(bands[k].i, static_cast<int32_t>(k));
      // Each band starts where the one before it ended.
      if (k > 0) {
        EXPECT_EQ(bands[k].corners[0], bands[k - 1].corners[1]);
        EXPECT_EQ(bands[k].corners[3], bands[k - 1].corners[2]);
      }
    }
    EXPECT_EQ(bands.back().corners[1], bands.back().end_points[0]) << "pass " << p;
    EXPECT_EQ(bands.back().corners[2], bands.back().end_points[1]) << "pass " << p;
    // The next pass is joined to this one.
    if (p + 1 < 3) {
      EXPECT_EQ(spy.passes[p + 1].bands.front().corners[0], bands.back().corners[1]);
      EXPECT_EQ(spy.passes[p + 1].bands.front().corners[3], bands.back().corners[2]);
    }
  }
  EXPECT_TRUE(spy.passes[3].bands.empty());
  EXPECT_EQ(spy.calls.front(), "create 64x48");
  EXPECT_EQ(spy.calls.back().rfind("free", 0), 0u);
  EXPECT_EQ(target.refreshes_after_close(), 0);
}

TEST_F(RunPatternTest, PacingFirstStepUndelayedThenStepDelayApart) {
  struct Case {
    int32_t start_tick;
    int32_t delay;
  } cases[] = {
      {1000, 1},
      {1000, 729},
      {static_cast<int32_t>(0x90000000u), 125},  // a tick in the upper half of the counter
      {0x7FFFFF00, 125},                         // the counter's sign changes mid-run
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start_tick) + " delay " + std::to_string(c.delay));
    sim::SimPlatform local(c.start_tick);
    SeededRandom random(1);
    local.random.Use(random);
    local.desktop.AddForeignWindow("quorvels Configure", {0, 0, 10, 10});
    MemoryStore local_store;
    App local_app(local.platform, local_store);
    local_app.settings = app.settings;
    local_app.settings.StepDelay = c.delay;
    SimTarget local_target(local, 64, 48);
    // The close falls after the counter's sign change in the last case: wrap-around tick
    // arithmetic, as the renderer's own.
    local.events.At(TickAdd(c.start_tick, 60 * c.delay + c.delay / 2 + 1),
                    [&] { local_target.Close(); });
    local.events.SetTimeLimitAfter(100 * c.delay);
    RunPattern(RenderContextOf(local_app), local_target);
    EXPECT_FALSE(local.events.TimeLimitHit());
    const auto& presents = local_target.presents();
    ASSERT_EQ(presents.size(), 62u);
    // Step 0 ends at once; every later step ends StepDelay after the one before, so its
    // band shows right after that end.
    EXPECT_EQ(presents[0].tick, c.start_tick);
    for (std::size_t k = 1; k < presents.size(); ++k) {
      EXPECT_EQ(TickDiff(presents[k].tick, c.start_tick), static_cast<int32_t>(k - 1) * c.delay)
          << k;
    }
    // One blocking wait per paced step: nothing spins.
    EXPECT_EQ(local.events.WaitCount(), 61);
  }
}

TEST_F(RunPatternTest, WindowClosingDuringTheWait) {
  app.settings.StepDelay = 729;
  const int32_t start = sim.clock.TickCount();
  sim.events.At(start + 300, [&] { target.Close(); });
  Run();
  EXPECT_EQ(sim.clock.TickCount(), start + 300) << "the wait ended with the window";
  ASSERT_EQ(spy.bands, 2);
  EXPECT_EQ(spy.calls.size(), 3u);
  // No draw after the last band: no clearing check, no new pass.
  EXPECT_EQ(spy.calls.back(),
            "free after " + std::to_string(spy.passes[0].bands.back().draws) + " draws");
  EXPECT_EQ(target.refreshes_after_close(), 0);
}

// A target a few pixels across has no inner point 10 pixels from P1; the curves must still be
// made, so the renderer draws instead of spinning until its window goes away.
class TinyTargetTest : public RunPatternTest {
 protected:
  TinyTargetTest() : RunPatternTest(1000, 3, 2) {}
};

TEST_F(TinyTargetTest, StillSweepsItsPasses) {
  CloseAtPass(2);
  Run();
  EXPECT_EQ(spy.bands, 2 * 25);
}

TEST_F(RunPatternTest, EventsArePumpedAfterEachRefresh) {
  // The first step is not paced, so only the pump after its Refresh can run this close.
  spy.on_band = [&](int, int32_t) { sim.events.Post([&] { target.Close(); }); };
  Run();
  EXPECT_EQ(spy.bands, 1);
  EXPECT_EQ(sim.events.WaitCount(), 0);
}

TEST_F(RunPatternTest, ClearingCheckAfterEveryPass) {
  struct Case {
    int16_t clear_freq;
    std::size_t draws_after_pass;
    int clears;
  } cases[] = {{0, 0, 0}, {5, 4, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clear_freq);
    SeparateRun run(app.settings, 3);
    sim::SimPlatform& local = run.sim;
    App& local_app = run.app;
    SimTarget& local_target = run.target;
    SpyPainter& local_spy = run.spy;
    local_app.settings.ClearFreq = c.clear_freq;
    local_spy.on_pattern = [&](int p) {
      if (p == 3) {
        local_target.Close();
      }
    };
    local.events.SetTimeLimitAfter(100000);
    RunPatternWith(RenderContextOf(local_app), local_target, local_spy);
    ASSERT_EQ(local_spy.passes.size(), 4u);
    for (int p = 0; p < 3; ++p) {
      EXPECT_EQ(local_spy.passes[p + 1].draws_before - local_spy.passes[p].bands.back().draws,
                c.draws_after_pass);
    }
    EXPECT_EQ(local_target.cls_count(), c.clears);
  }
}

TEST_F(RunPatternTest, RestartDuringAPassThenClearAndSeed) {
  app.settings.ClearFreq = 5;
  ScriptedRandom script;
  script.Add({0.5f, 0.999f, 0.0019f, 0.6f});  // clearing check, then a rounded colour
  script.Add({0.999f, 0.6f, 0.0f});           // restart colour, floored
  // SeedCurves: curve 0's end point lands on (29, 19) with margins of 40 / 16 and 20 / 16.
  script.Add({DrawFor(30, 64 + 2.5), DrawFor(20, 48 + 2.5)});
  script.Add(std::vector<float>(6, 0.5f));
  spy.on_band = [&](int pass, int32_t i) {
    if (pass == 0 && i == 10) {
      sim.events.Post([&] { app.settings.RestartPending = true; });
      draws.Use(script);
    }
  };
  spy.on_pattern = [&](int pass) {
    if (pass == 1) {
      draws.Use(seeded);
    }
    if (pass == 2) {
      target.Close();
    }
  };
  Run();
  EXPECT_EQ(script.Left(), 0u) << "every scripted draw was taken";
  ASSERT_EQ(spy.passes.size(), 3u);
  EXPECT_EQ(spy.passes[0].bands.size(), 11u) << "no step after the restart was raised";
  EXPECT_FALSE(app.settings.RestartPending);
  // The cut pass's clear, the restart's colour, then the clear after the next, whole pass.
  ASSERT_EQ(target.back_colors().size(), 3u);
  // 0.999 x 256 = 255.74 rounds to 256 and packs as 255; 0.6 x 256 = 153.6 rounds to 154.
  EXPECT_EQ(target.back_colors()[0], PackColorRef(255, 0, 154));
  EXPECT_EQ(target.back_colors()[1], PackColorRef(255, 153, 0));
  EXPECT_EQ(target.cls_count(), 3);
  // The new curves start at the fresh seed, not where the cut pass stopped.
  EXPECT_EQ(spy.passes[1].bands.front().corners[0], (POINT{29, 19}));
  // After the clear the whole picture is presented once.
  const std::size_t first_of_pass_1 = 11;
  EXPECT_EQ(target.presents()[first_of_pass_1].region, (PixelRect{0, 0, 64, 48}));
  EXPECT_NE(target.presents()[first_of_pass_1 + 1].region, (PixelRect{0, 0, 64, 48}));
}

TEST(ShrinkFactorFor, ScreenOverTargetHeight) {
  const ScreenInfo screen{1024, 768, 15.0, 15.0};
  struct Case {
    int32_t height;
    int32_t shrink;
  } cases[] = {{768, 1}, {120, 6}, {110, 7}, {1600, 0}, {1536, 0}, {1535, 1}, {256, 3}};
  for (const Case& c : cases) {
    EXPECT_EQ(ShrinkFactorFor(screen, c.height), c.shrink) << c.height;
  }
  // The screen's twips over its horizontal twips per pixel: 768 x 12 / 15 = 614.4 lines.
  EXPECT_EQ(ShrinkFactorFor({1024, 768, 15.0, 12.0}, 120), 5);
  EXPECT_THROW(ShrinkFactorFor(screen, 0), std::domain_error);
}

// The margins follow the shrink factor: the seeded end point's x is
// floor(u * (160 + 40 / s)) - 20 / s, 163 for s = 6 and 162 for s = 7 when u is 0.99999.
class ShrinkFactorRunTest : public RunPatternTest,
                            public ::testing::WithParamInterface<std::pair<int32_t, int32_t>> {
 protected:
  ShrinkFactorRunTest() : RunPatternTest(1000, 160, GetParam().first) {}
};

TEST_P(ShrinkFactorRunTest, MarginsOfTheFirstCurves) {
  ScriptedRandom script({0.99999f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f});
  draws.Use(script);
  spy.on_pattern = [&](int pass) {
    draws.Use(seeded);
    if (pass == 1) {
      target.Close();
    }
  };
  Run();
  ASSERT_FALSE(spy.passes.at(0).bands.empty());
  EXPECT_EQ(spy.passes[0].bands[0].corners[0].x, GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(SixAndSeven, ShrinkFactorRunTest,
                         ::testing::Values(std::pair{120, 163}, std::pair{110, 162}));

class TallTargetTest : public RunPatternTest {
 protected:
  TallTargetTest() : RunPatternTest(1000, 64, 1600) {}
};

TEST_F(TallTargetTest, ShrinkFactorZeroReturnsAtOnceWithBuffersFreed) {
  const int32_t start = sim.clock.TickCount();
  Run();
  EXPECT_EQ(spy.calls, (std::vector<std::string>{"create 64x1600", "free after 0 draws"}));
  EXPECT_EQ(sim.clock.TickCount(), start);
  EXPECT_EQ(sim.events.WaitCount(), 0);
  EXPECT_TRUE(target.presents().empty());
  EXPECT_TRUE(sim.desktop.IsWindow(target.hwnd()));
}

class FlatTargetTest : public RunPatternTest {
 protected:
  FlatTargetTest() : RunPatternTest(1000, 64, 0) {}
};

TEST_F(FlatTargetTest, HeightZeroIsReportedToTheCaller) {
  EXPECT_THROW(RunPatternWith(RenderContextOf(app), target, spy), std::domain_error);
  EXPECT_TRUE(spy.calls.empty()) << "nothing was made";
}

TEST_F(RunPatternTest, ErrorsInTheLoopEndItThroughTheTeardown) {
  struct Case {
    const char* name;
    std::function<void(Settings&)> at_band_3;
    std::size_t bands;
  } cases[] = {
      {"Wiggliness grown past the tables", [](Settings& s) { s.Wiggliness = 5; }, 4},
      // Tables for 25 steps hold entries up to 27, so step 26 is the last one drawn.
      {"more steps than the tables hold", [](Settings& s) { s.SweepSteps = 40; }, 27},
      {"ClearFreq outside 0..5", [](Settings& s) { s.ClearFreq = 9; }, 25},
      {"a patch of size 0", [](Settings& s) { s.MinSize = s.MaxSize = 0; }, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SeparateRun run(app.settings, 9);
    sim::SimPlatform& local = run.sim;
    App& local_app = run.app;
    SimTarget& local_target = run.target;
    SpyPainter& local_spy = run.spy;
    local_spy.on_band = [&](int pass, int32_t i) {
      if (pass == 0 && i == 3) {
        c.at_band_3(local_app.settings);
      }
    };
    local.events.SetTimeLimitAfter(100000);
    EXPECT_NO_THROW(RunPatternWith(RenderContextOf(local_app), local_target, local_spy));
    EXPECT_FALSE(local.events.TimeLimitHit());
    EXPECT_EQ(local_spy.bands, static_cast<int>(c.bands));
    EXPECT_EQ(local_spy.calls.back().rfind("free", 0), 0u);
    EXPECT_TRUE(local.desktop.IsWindow(local_target.hwnd())) << "ended by the error";
  }
}

// A handler that fails while the renderer pumps (a store that cannot be written on OK, say) is
// not the renderer's error: it passes the trap, after the teardown, to stop the program.
TEST_F(RunPatternTest, ErrorsOfHandlersRunInItsPumpsPassTheTrap) {
  struct Case {
    const char* name;
    int32_t step_delay;
    bool at_band_2;    // posted as band 2 of the first pass is drawn
    int32_t after_ms;  // scheduled this long after the start (0: not)
    bool at_pass_1;    // posted just before the curves of the second pass are joined
  } cases[] = {
      {"in the pump after a Refresh", 1, true, 0, false},
      {"in the pacing wait", 100, false, 150, false},
      {"in the retries of the curves", 1, false, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SeparateRun run(app.settings, 9);
    sim::SimPlatform& local = run.sim;
    App& local_app = run.app;
    SimTarget& local_target = run.target;
    SpyPainter& local_spy = run.spy;
    local_app.settings.StepDelay = c.step_delay;
    const auto fail = [] { throw std::runtime_error("store is full"); };
    local_spy.on_band = [&](int pass, int32_t i) {
      if (c.at_band_2 && pass == 0 && i == 2) {
        local.events.Post(fail);
      }
    };
    local_spy.on_pattern = [&](int pass) {
      if (c.at_pass_1 && pass == 1) {
        local.events.Post(fail);
      }
    };
    if (c.after_ms > 0) {
      local.events.At(local.clock.TickCount() + c.after_ms, fail);
    }
    local.events.SetTimeLimitAfter(100000);
    try {
      RunPatternWith(RenderContextOf(local_app), local_target, local_spy);
      ADD_FAILURE() << "the handler's error was swallowed";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "store is full");
    }
    EXPECT_FALSE(local.events.TimeLimitHit());
    EXPECT_EQ(local_spy.calls.back().rfind("free", 0), 0u) << "buffers left behind";
    EXPECT_TRUE(local.desktop.IsWindow(local_target.hwnd()));
  }
}

TEST_F(RunPatternTest, LoadSettingsSkippedWhileTheDialogIsOpen) {
  // The dialog's live values: a delay of 3 and 30 steps, though the store holds nothing.
  sim.desktop.DestroyWindow(dialog);
  sim.desktop.AddForeignWindow("QUORVELS CONFIGURE", {0, 0, 10, 10});
  app.settings.StepDelay = 3;
  app.settings.SweepSteps = 30;
  CloseAtPass(1);
  Run();
  EXPECT_TRUE(store.Log().empty());
  EXPECT_EQ(spy.passes[0].bands.size(), 30u);
  EXPECT_EQ(spy.passes[0].bands[5].tick - spy.passes[0].bands[4].tick, 3);
}

TEST_F(RunPatternTest, LoadSettingsRunsWithoutTheDialog) {
  sim.desktop.DestroyWindow(dialog);
  app.settings.StepDelay = 3;
  app.settings.SweepSteps = 30;
  CloseAtPass(1);
  Run();
  // An empty store gives the defaults: speed 5 (125 ms) and smoothness 12 (60 steps).
  EXPECT_FALSE(store.Log().empty()) << "the store was read";
  EXPECT_EQ(app.settings.StepDelay, 125);
  EXPECT_EQ(spy.passes[0].bands.size(), 60u);
  EXPECT_EQ(spy.passes[0].bands[5].tick - spy.passes[0].bands[4].tick, 125);
}

TEST_F(RunPatternTest, DialogChangesShowAtOnce) {
  // A new delay takes effect at the next step, new patch bounds at the next pass.
  app.settings.MinSize = app.settings.MaxSize = 10;
  spy.on_band = [&](int pass, int32_t i) {
    if (pass == 0 && i == 9) {
      app.settings.StepDelay = 50;
      app.settings.MinSize = app.settings.MaxSize = 6;
    }
  };
  CloseAtPass(2);
  Run();
  const auto& bands = spy.passes[0].bands;
  EXPECT_EQ(bands[9].tick - bands[8].tick, 1);
  EXPECT_EQ(bands[11].tick - bands[10].tick, 50);
  // A tile of side 6 takes 6 + 108 draws.
  EXPECT_EQ(spy.passes[0].bands.back().i, 24);
  ASSERT_EQ(spy.passes.size(), 3u);
  EXPECT_EQ(spy.passes[0].pattern_draws, 306u) << "pass 0 kept its tile of side 10";
  EXPECT_EQ(spy.passes[1].pattern_draws, 114u) << "a tile of side 6: 6 + 3 x 36 draws";
}

}  // namespace
}  // namespace quorvels

namespace quorvels {
namespace {

// Refreshes on a display that shows a new picture refresh_hz times a second.
class RefreshJoiningTest : public RunPatternTest {
 protected:
  struct Shown {
    int32_t drawn = 0;            // tick of the band's step
    std::size_t first_after = 0;  // index of the first present after the band was drawn
  };

  void RunOn(double refresh_hz, int32_t step_delay) {
    sim.desktop.SetScreen({1024, 768, 15.0, 15.0, refresh_hz});
    app.settings.StepDelay = step_delay;
    spy.on_band = [this](int, int32_t i) {
      bands_.push_back({sim.clock.TickCount(), target.presents().size()});
      if (on_band) on_band(i);
    };
    CloseAtPass(3);
    Run();
  }

  // Every band is on the screen by the first present after it, within `period` ms.
  void ExpectEveryBandShownWithin(int32_t period) {
    const auto& presents = target.presents();
    for (std::size_t b = 0; b < bands_.size(); ++b) {
      ASSERT_LT(bands_[b].first_after, presents.size()) << "band " << b << " never shown";
      EXPECT_LE(TickDiff(presents[bands_[b].first_after].tick, bands_[b].drawn), period)
          << "band " << b;
    }
    EXPECT_TRUE(target.shown() == target.image()) << "the last pass is all on the screen";
  }

  std::vector<Shown> bands_;
  std::function<void(int32_t i)> on_band;
};

struct JoiningCase {
  double refresh_hz;
  int32_t step_delay;
  std::size_t joined_presents;  // 0: every step shows on its own
};

class RefreshJoiningRates : public RefreshJoiningTest,
                            public ::testing::WithParamInterface<JoiningCase> {};

TEST_P(RefreshJoiningRates, StepsFasterThanTheDisplayShareItsRefreshes) {
  const JoiningCase& c = GetParam();
  RunOn(c.refresh_hz, c.step_delay);
  const int32_t period = c.refresh_hz > 0 ? static_cast<int32_t>(1000.0 / c.refresh_hz) : 0;
  ExpectEveryBandShownWithin(period);
  ASSERT_EQ(bands_.size(), 3u * 25u);
  const auto& presents = target.presents();
  if (c.joined_presents == 0) {
    ASSERT_EQ(presents.size(), bands_.size());
    for (std::size_t b = 0; b < bands_.size(); ++b) {
      EXPECT_EQ(bands_[b].first_after, b) << "band " << b << " shows before the next";
      EXPECT_EQ(presents[b].tick, bands_[b].drawn) << "band " << b << " shows at once";
    }
  } else {
    // About one present per period, and one more where a pass ends: it shows what it drew
    // before the next pattern is made.
    EXPECT_EQ(presents.size(), c.joined_presents);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rates, RefreshJoiningRates,
    ::testing::Values(JoiningCase{0, 1,
                                  0},  // no display to wait for: every step
                                       // Speed 9, 25 ms a pass: at 1000, 1016 and the pass's end
                                       // (1024), then twice in each of the next two passes.
                      JoiningCase{60, 1, 3 + 2 + 2},
                      // Speed 8: two steps a present (three for the first two steps, which
                      // share a tick), and the odd one at a pass's end.
                      JoiningCase{60, 8, 13 + 12 + 13}, JoiningCase{60, 27, 0},  // speed 7
                      JoiningCase{60, 729, 0},                                   // speed 1
                      JoiningCase{144, 8, 0},       // a fast display keeps up with speed 8
                      JoiningCase{59.94, 17, 0}));  // a period of 16.68 ms counts as 16

TEST_F(RefreshJoiningTest, TheLastStepBeforeALongerWaitGoesOutAtOnce) {
  // At speed 9 the step before the speed drops to 1 would be held; its wait is longer than
  // the display's period, so it is shown at once instead.
  on_band = [this](int32_t i) {
    if (i == 10) app.settings.StepDelay = 729;
  };
  RunOn(60, 1);
  const Shown& band = bands_.at(10);
  ASSERT_LT(band.first_after, target.presents().size());
  EXPECT_EQ(target.presents()[band.first_after].tick, band.drawn);
  EXPECT_EQ(target.presents().size(), band.first_after + 1 + (bands_.size() - 11))
      << "after it, every step shows on its own";
  ExpectEveryBandShownWithin(16);
}

}  // namespace
}  // namespace quorvels
