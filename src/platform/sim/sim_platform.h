#pragma once
// The whole headless backend in one object, for tests and off-screen rendering.
#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_event_loop.h"
#include "platform/ui/platform.h"
#include "platform/ui/standard_random.h"

namespace quorvels::sim {

// Forwards to a source a test may swap (a seeded or a scripted one).
class SwitchableRandom : public RandomSource {
 public:
  explicit SwitchableRandom(RandomSource& initial) : current_(&initial) {}
  void Use(RandomSource& source) { current_ = &source; }
  float Next() override { return current_->Next(); }
  void NextBatch(std::span<float> out) override { current_->NextBatch(out); }
  void SeedFromClock() override { current_->SeedFromClock(); }

 private:
  RandomSource* current_;
};

class SimPlatform {
 public:
  explicit SimPlatform(int32_t start_tick = 1000)
      : clock(start_tick),
        events(clock),
        desktop(events),
        random(standard_random),
        platform{clock, events, random, desktop, desktop, desktop} {}

  SimClock clock;
  SimEventLoop events;
  SimDesktop desktop;
  StandardRandom standard_random;
  SwitchableRandom random;
  Platform platform;
};

}  // namespace quorvels::sim
