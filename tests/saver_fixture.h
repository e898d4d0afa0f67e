#pragma once
// A process on the headless backend for the saver's windows: scripted random draws, stderr
// captured, and helpers to read the recorded calls.
#include <algorithm>
#include <deque>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sim/sim_platform.h"
#include "platform/store/memory_store.h"
#include "platform/ui/standard_random.h"
#include "settings/app.h"

namespace quorvels::testing {

// Hands out queued draws first, then a fixed sequence; records reseeds in the call log, so a
// sequence shows where the program reseeded.
class RecordingRandom : public RandomSource {
 public:
  explicit RecordingRandom(sim::SimDesktop& desktop) : desktop_(desktop) {}
  void Queue(std::vector<float> draws) {
    queued_.insert(queued_.end(), draws.begin(), draws.end());
  }
  float Next() override {
    ++draws_;
    if (queued_.empty()) {
      return fallback_.Next();
    }
    const float value = queued_.front();
    queued_.pop_front();
    return value;
  }
  void SeedFromClock() override {
    ++seeds_;
    desktop_.Log("SeedFromClock()");
  }
  int Draws() const { return draws_; }
  int Seeds() const { return seeds_; }

 private:
  sim::SimDesktop& desktop_;
  std::deque<float> queued_;
  StandardRandom fallback_{12345u};
  int draws_ = 0;
  int seeds_ = 0;
};

class SaverProcess {
 public:
  explicit SaverProcess(std::string argument_text = "/s", int32_t start_tick = 1000)
      : sim(start_tick), random(sim.desktop), app(sim.platform, store, std::move(argument_text)) {
    sim.random.Use(random);
    app.err = &err;
    sim.events.SetTimeLimitAfter(10 * 60 * 1000);
  }

  // Pumps until no window of the process is loaded (the activation's renderer runs inside).
  void RunUntilNoWindow() {
    while (app.forms.Count() > 0) {
      sim.events.WaitForEvents();
    }
  }

  void Mark(const std::string& name) { sim.desktop.Log("-- " + name); }
  void MarkAt(int32_t tick, const std::string& name) {
    sim.events.At(tick, [this, name] { Mark(name); });
  }
  void At(int32_t tick, std::function<void()> task) { sim.events.At(tick, std::move(task)); }

  // Logs "pump" at each of the next `budget` pumps of the event loop. The budget matters: a
  // logger that always re-posts itself would keep the loop busy, and virtual time would stop.
  void LogPumps(int budget) {
    if (budget <= 0) {
      return;
    }
    sim.events.Post([this, budget] {
      sim.desktop.Log("pump");
      LogPumps(budget - 1);
    });
  }

  const std::vector<std::string>& Calls() const { return sim.desktop.calls(); }
  int CountCalls(const std::string& prefix) const {
    return static_cast<int>(std::count_if(Calls().begin(), Calls().end(),
                                          [&](const auto& c) { return c.rfind(prefix, 0) == 0; }));
  }
  // Calls starting with the prefix that come before the marker (all of them without it).
  int CountCallsBefore(const std::string& prefix, const std::string& marker) const {
    const auto end = std::find(Calls().begin(), Calls().end(), "-- " + marker);
    return static_cast<int>(std::count_if(Calls().begin(), end,
                                          [&](const auto& c) { return c.rfind(prefix, 0) == 0; }));
  }
  // The calls strictly between the two markers.
  std::vector<std::string> Between(const std::string& from, const std::string& to) const {
    auto begin = std::find(Calls().begin(), Calls().end(), "-- " + from);
    auto end = std::find(begin, Calls().end(), "-- " + to);
    if (begin == Calls().end()) {
      return {"(no marker " + from + ")"};
    }
    return {begin + 1, end};
  }
  bool OwnWindowsLeft() const {
    const auto windows = sim.desktop.Windows();
    return std::any_of(windows.begin(), windows.end(), [](const auto* w) { return w->ours; });
  }

  sim::SimPlatform sim;
  RecordingRandom random;
  MemoryStore store;
  App app;
  std::ostringstream err;
};

// Registry contents of "ScreenSaveUsePassword".
inline constexpr int32_t kRegSz = 1;
inline constexpr int32_t kRegBinary = 3;
inline constexpr int32_t kRegDword = 4;
inline const std::vector<uint8_t> kDwordOne{1, 0, 0, 0};

}  // namespace quorvels::testing
