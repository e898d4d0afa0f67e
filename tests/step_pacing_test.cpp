// The pacing of the sweep's steps on a display: the steps of one display period are made in
// one wake-up, each no earlier than it is due, and the rate holds on a coarse system timer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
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

using testing::SeededRandom;
using testing::SimTarget;

constexpr int32_t kStart = 1000;
constexpr int32_t kPeriod60Hz = 16;  // what the renderer makes of 60 Hz: whole ms, rounded down

// The production painter; it notes when each band was drawn and at which present count.
class BandClock : public PatternPainter {
 public:
  explicit BandClock(sim::SimPlatform& sim, const SimTarget& target) : sim_(sim), target_(target) {}

  void CreateBuffers(Target& target, int32_t width, int32_t height) override {
    inner_.CreateBuffers(target, width, height);
  }
  void MakePattern(int32_t width, int32_t height, const Settings& settings,
                   RandomSource& random) override {
    ++passes;
    inner_.MakePattern(width, height, settings, random);
  }
  void RevealBand(int32_t i, Target& target, const SweepCurves& curves) override {
    inner_.RevealBand(i, target, curves);
    ticks.push_back(sim_.clock.TickCount());
    presents_before.push_back(target_.presents().size());
    if (on_band) on_band(static_cast<int>(ticks.size()) - 1);
  }
  void FreeBuffers() override { inner_.FreeBuffers(); }

  std::vector<int32_t> ticks;                // of band k, counted over every pass
  std::vector<std::size_t> presents_before;  // presents made before band k was drawn
  int passes = 0;
  std::function<void(int band)> on_band;

 private:
  sim::SimPlatform& sim_;
  const SimTarget& target_;
  TilePainter inner_;
};

// One renderer on a sim display until `close_after` ms have passed.
struct PacedRun {
  PacedRun(int16_t speed, double refresh_hz) {
    sim.random.Use(random);
    sim.desktop.AddForeignWindow("quorvels Configure", {0, 0, 10, 10});  // live settings
    sim.desktop.SetScreen({1024, 768, 15.0, 15.0, refresh_hz});
    Settings& s = app.settings;
    s.Speed = speed;
    s.StepDelay = (10 - speed) * (10 - speed) * (10 - speed);
    s.Wiggliness = 2;
    s.SweepSteps = 25;
    s.MinSize = 4;
    s.MaxSize = 12;
    s.MinGrain = 1;
    s.MaxGrain = 5;
    s.MinContrast = 1;
    s.MaxContrast = 5;
  }

  void RunFor(int32_t close_after) {
    sim.events.At(kStart + close_after, [this] { target.Close(); });
    sim.events.SetTimeLimitAfter(close_after + 1000);
    RunPatternWith(RenderContextOf(app), target, bands);
    EXPECT_FALSE(sim.events.TimeLimitHit());
  }

  // Band 0 and band 1 are due at the start, every later one StepDelay after the one before.
  int32_t DueOf(std::size_t band) const {
    const auto k = static_cast<int32_t>(band);
    return kStart + std::max(k - 1, 0) * app.settings.StepDelay;
  }

  sim::SimPlatform sim{kStart};
  SeededRandom random{7};
  MemoryStore store;
  App app{sim.platform, store};
  SimTarget target{sim, 64, 48};
  BandClock bands{sim, target};
};

// Every present shows the steps due by its tick: all that fell due before it, none due after it
// (the first of a pass, due as the last one's present goes out, follows its pattern).
void ExpectPresentsShowTheStepsDueByThem(const PacedRun& run) {
  const auto& ticks = run.bands.ticks;
  const auto& presents = run.target.presents();
  for (std::size_t p = 0; p < presents.size(); ++p) {
    for (std::size_t k = 0; k < ticks.size(); ++k) {
      const bool drawn_before = run.bands.presents_before[k] <= p;
      const int32_t due_vs_present = TickDiff(run.DueOf(k), presents[p].tick);
      if (due_vs_present < 0) {
        ASSERT_TRUE(drawn_before) << "band " << k << ", present " << p;
      } else if (due_vs_present > 0) {
        ASSERT_FALSE(drawn_before) << "band " << k << ", present " << p;
      }
    }
  }
}

TEST(StepPacing, OnePeriodsStepsShareAWakeUpAndShowWhenDue) {
  for (const int16_t speed : {9, 8}) {
    SCOPED_TRACE("speed " + std::to_string(speed));
    PacedRun run(speed, 60);
    constexpr int32_t kRunMs = 2000;
    run.RunFor(kRunMs);
    const auto& ticks = run.bands.ticks;
    ASSERT_FALSE(ticks.empty());
    for (std::size_t k = 0; k < ticks.size(); ++k) {
      // Never before its time, and never later than the period's end.
      ASSERT_GE(TickDiff(ticks[k], run.DueOf(k)), 0) << "band " << k;
      ASSERT_LE(TickDiff(ticks[k], run.DueOf(k)), kPeriod60Hz) << "band " << k;
    }
    EXPECT_GE(TickDiff(run.DueOf(ticks.size()), kStart + kRunMs), -kPeriod60Hz)
        << "steps due long before the close were never made";
    ExpectPresentsShowTheStepsDueByThem(run);
    const auto& presents = run.target.presents();
    // A wake-up a display period, and one where a pass ends: not one per step.
    EXPECT_LE(run.sim.events.WaitCount(), static_cast<int>(presents.size()) + run.bands.passes);
    EXPECT_LE(static_cast<int>(presents.size()), kRunMs / kPeriod60Hz + run.bands.passes + 2);
  }
}

// A display that tells when it takes the next picture (Wayland's frame callbacks) paces the
// refreshes, whatever the phase of its frames against the renderer's clock: no present goes out
// before the display has shown the last one (but the one that ends a pass), every present still
// shows the steps due by it, and at speeds 8 and 9 the renderer wakes at most once per frame of
// the display and once per pass end, while the display gets a picture at nearly every frame.
TEST(StepPacing, TheDisplaysFramesPaceTheRefreshes) {
  struct Case {
    int16_t speed;
    double refresh_hz;
    int32_t first_frame;    // against the renderer's start
    double display_hz = 0;  // how often the display really takes a picture, if slower
  } cases[] = {{9, 60, 0}, {9, 60, 5},       {9, 60, 11},     {9, 60, 16},
               {8, 60, 3}, {9, 59.94, 2},    {9, 144, 4},     {8, 144, 1},
               {7, 60, 9}, {9, 60, 4, 39.2}, {8, 60, 7, 39.2}};
  constexpr int32_t kRunMs = 3000;
  for (const Case& c : cases) {
    const double display_hz = c.display_hz > 0 ? c.display_hz : c.refresh_hz;
    SCOPED_TRACE("speed " + std::to_string(c.speed) + ", " + std::to_string(c.refresh_hz) +
                 " Hz, frames at " + std::to_string(display_hz) + " Hz from +" +
                 std::to_string(c.first_frame) + " ms");
    PacedRun run(c.speed, c.refresh_hz);
    run.app.settings.SweepSteps = 300;  // passes of many frames, which the bounds are about
    run.target.PaceByDisplay(kStart + c.first_frame, 1000.0 / display_hz);
    run.RunFor(kRunMs);
    const auto& ticks = run.bands.ticks;
    ASSERT_FALSE(ticks.empty());
    const auto period = static_cast<int32_t>(std::ceil(1000.0 / display_hz));
    for (std::size_t k = 0; k < ticks.size(); ++k) {
      ASSERT_GE(TickDiff(ticks[k], run.DueOf(k)), 0) << "band " << k;
      // A period, a frame's wait, and the ms past the frame.
      ASSERT_LE(TickDiff(ticks[k], run.DueOf(k)), 2 * period + 2) << "band " << k;
    }
    ExpectPresentsShowTheStepsDueByThem(run);
    EXPECT_LE(run.target.presents_not_ready(), run.bands.passes);
    const int frames = run.target.FramesUpTo(kStart + kRunMs);
    const auto presents = static_cast<int>(run.target.presents().size());
    // Slower steps each wait longer than a frame, and a frame done ends such a wait.
    // A display slower than its mode costs more wake-ups until its cadence is known.
    const int learning = c.display_hz > 0 ? 8 : 0;
    if (c.speed >= 8) {
      EXPECT_LE(run.sim.events.WaitCount(), frames + run.bands.passes + learning);
    }
    if (c.speed == 9) {
      EXPECT_GE(presents, frames * 9 / 10) << "frames without a picture";
    }
  }
}

// A display that stops taking pictures (its output turned off) leaves the clock to pace the
// refreshes: they go on, at most two periods apart, and so do the steps.
TEST(StepPacing, ADisplayThatStopsAnsweringIsPacedByTheClock) {
  constexpr int32_t kStopsAfter = 1000;
  constexpr int32_t kRunMs = 3000;
  PacedRun run(9, 60);
  run.target.PaceByDisplay(kStart + 3, 1000.0 / 60, kStart + kStopsAfter);
  run.RunFor(kRunMs);
  const auto& presents = run.target.presents();
  int after_stop = 0;
  for (std::size_t p = 1; p < presents.size(); ++p) {
    if (TickDiff(presents[p].tick, kStart + kStopsAfter) < 0) continue;
    ++after_stop;
    ASSERT_LE(TickDiff(presents[p].tick, presents[p - 1].tick), 2 * kPeriod60Hz + 1)
        << "present " << p;
  }
  EXPECT_GE(after_stop, (kRunMs - kStopsAfter) / (2 * kPeriod60Hz + 1) - 1);
  const auto& ticks = run.bands.ticks;
  for (std::size_t k = 0; k < ticks.size(); ++k) {
    ASSERT_GE(TickDiff(ticks[k], run.DueOf(k)), 0) << "band " << k;
    ASSERT_LE(TickDiff(ticks[k], run.DueOf(k)), 2 * kPeriod60Hz + 2) << "band " << k;
  }
  EXPECT_GE(TickDiff(run.DueOf(ticks.size()), kStart + kRunMs), -(2 * kPeriod60Hz + 2));
  ExpectPresentsShowTheStepsDueByThem(run);
}

TEST(StepPacing, TheRateHoldsOnACoarseTimer) {
  struct Timer {
    const char* name;
    std::function<int32_t(int32_t deadline)> late_by;
  } timers[] = {
      // A wait ends on the next tick of a 16 ms system clock.
      {"16 ms ticks", [](int32_t deadline) { return (16 - (deadline % 16 + 16) % 16) % 16; }},
      {"16 ms late", [](int32_t) { return 16; }},
  };
  constexpr int32_t kMaxLate = 16;
  constexpr int32_t kRunMs = 10'000;
  for (int16_t speed = 6; speed <= 9; ++speed) {
    PacedRun exact(speed, 60);
    const int32_t delay = exact.app.settings.StepDelay;
    exact.RunFor(kRunMs);
    const auto exact_steps = static_cast<int32_t>(exact.bands.ticks.size());
    for (const Timer& timer : timers) {
      SCOPED_TRACE("speed " + std::to_string(speed) + ", " + timer.name);
      PacedRun coarse(speed, 60);
      int late_waits = 0;
      coarse.sim.events.EndWaitsLate([&](int32_t deadline) {
        const int32_t late = timer.late_by(deadline);
        if (late > 0) ++late_waits;
        return late;
      });
      coarse.RunFor(kRunMs);
      EXPECT_GT(late_waits, 0) << "the timer was not coarse";
      const auto& ticks = coarse.bands.ticks;
      for (std::size_t k = 0; k < ticks.size(); ++k) {
        // Late waits make steps late, never early, and the lag does not grow.
        ASSERT_GE(TickDiff(ticks[k], coarse.DueOf(k)), 0) << "band " << k;
        ASSERT_LE(TickDiff(ticks[k], coarse.DueOf(k)), kMaxLate + kPeriod60Hz) << "band " << k;
      }
      // The same steps per second: at most the steps still owed at the close are missing.
      const auto coarse_steps = static_cast<int32_t>(ticks.size());
      EXPECT_LE(coarse_steps, exact_steps);
      EXPECT_GE(coarse_steps, exact_steps - (kMaxLate + kPeriod60Hz) / delay - 1);
      EXPECT_LE(exact_steps, kRunMs / delay + 2);
      EXPECT_GE(exact_steps, (kRunMs - kPeriod60Hz) / delay);
    }
  }
}

TEST(StepPacing, InputIsHandledBetweenTheStepsOfAWakeUp) {
  // At speed 9 the steps 2 to 17 are made in the wake-up at the first period's end; an event
  // that comes while step 5 is drawn is handled before step 6.
  PacedRun batch(9, 60);
  batch.bands.on_band = [&](int band) {
    if (band == 5) batch.sim.events.Post([&] { batch.target.Close(); });
  };
  batch.RunFor(10'000);
  EXPECT_EQ(batch.bands.ticks.size(), 6u);
  EXPECT_EQ(batch.bands.ticks.back(), kStart + kPeriod60Hz) << "band 5 came in the joined wake-up";
  EXPECT_EQ(batch.target.refreshes_after_close(), 0);

  // One that comes during the sleep to the period's end ends it at once.
  PacedRun sleep(9, 60);
  sleep.sim.events.At(kStart + 5, [&] { sleep.target.Close(); });
  sleep.RunFor(10'000);
  EXPECT_EQ(sleep.sim.clock.TickCount(), kStart + 5);
  EXPECT_EQ(sleep.bands.ticks.size(), 2u) << "only the two steps due at the start";
}

TEST(StepPacing, AfterAStallTheStepsGoOnInsteadOfCatchingUp) {
  // A handler that runs for ten seconds (a nested renderer, say) while band 30 is drawn: the
  // steps it kept from their times are not made all at once afterwards.
  struct Case {
    int16_t speed;
    double refresh_hz;
  } cases[] = {{8, 0}, {9, 60}, {7, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE("speed " + std::to_string(c.speed) + ", " + std::to_string(c.refresh_hz) + " Hz");
    PacedRun run(c.speed, c.refresh_hz);
    const int32_t delay = run.app.settings.StepDelay;
    constexpr int32_t kStallMs = 10'000;
    run.bands.on_band = [&](int band) {
      if (band == 30) run.sim.events.Post([&] { run.sim.clock.Advance(kStallMs); });
    };
    run.RunFor(kStallMs + 2000);
    const auto& ticks = run.bands.ticks;
    ASSERT_GT(ticks.size(), 40u);
    const int32_t stall_end = ticks.at(30) + kStallMs;
    // The first wake-up after it makes a period's steps at most, not the ten seconds' worth.
    EXPECT_LE(std::count(ticks.begin(), ticks.end(), ticks.at(31)), kPeriod60Hz / delay + 1);
    // The next step is due when the stall ends, and from there on the steps are due StepDelay
    // apart again.
    for (std::size_t k = 31; k < ticks.size(); ++k) {
      const int32_t due = stall_end + static_cast<int32_t>(k - 31) * delay;
      ASSERT_GE(TickDiff(ticks[k], due), 0) << "band " << k;
      ASSERT_LE(TickDiff(ticks[k], due), kPeriod60Hz) << "band " << k;
    }
  }
}

}  // namespace
}  // namespace quorvels
