#pragma once
// The headless event pump: posted events run at the next pump, scripted events when the
// virtual clock reaches their tick. Waiting moves the clock straight to the next scripted event
// or the deadline, so pacing is exact and takes no real time.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <stdexcept>
#include <utility>

#include "platform/sim/sim_clock.h"
#include "platform/ui/event_loop.h"

namespace quorvels::sim {

// Thrown when the program waits for an event that no test scheduled, or past the time limit.
class SimStall : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class SimEventLoop : public EventLoop {
 public:
  explicit SimEventLoop(SimClock& clock) : clock_(clock) {}

  void ProcessPending() override;
  void WaitUntil(int32_t deadline_tick) override;
  void WaitForDisplay(int32_t deadline_tick) override;
  void WaitForPeriodEnd(int32_t deadline_tick) override;
  void WaitForEvents() override;
  void Post(std::function<void()> task) override { posted_.push_back(std::move(task)); }

  // Runs the task as an event once the clock has reached the tick.
  void At(int32_t tick, std::function<void()> task);
  // The same for an event of the display server's (a frame done): as on the real backends, a
  // WaitUntil of kCoalescedWaitMs or less and WaitForPeriodEnd leave it until their deadline;
  // WaitForDisplay does not.
  void AtDisplay(int32_t tick, std::function<void()> task);
  // A coarse system timer: a wait that nothing wakes ends late_by(deadline) ms after its
  // deadline instead of on it. An event still ends a wait when it comes.
  void EndWaitsLate(std::function<int32_t(int32_t deadline)> late_by) {
    late_by_ = std::move(late_by);
  }
  // Waiting more than this many milliseconds past now throws SimStall, from then on at every
  // wait, so a test that forgot to end its run fails instead of hanging.
  void SetTimeLimitAfter(int32_t ms) { time_limit_ = Now64() + ms; }
  // Also set when the program pumped events kMaxIdlePumps times in a row with nothing to do
  // and without waiting: a busy loop that no scripted event could ever end.
  bool TimeLimitHit() const { return time_limit_hit_; }
  static constexpr int kMaxIdlePumps = 20'000'000;

  int ProcessCount() const { return process_count_; }
  int WaitCount() const { return wait_count_; }
  bool Idle() const { return posted_.empty() && scheduled_.empty() && display_.empty(); }

 private:
  void MoveDueToPosted();
  void Wait(int32_t deadline_tick, bool display_wakes);
  void AdvanceTo(int32_t tick);
  // The clock unwrapped to 64 bits, so schedules across the counter's sign change and wrap
  // keep their order.
  int64_t Now64();

  SimClock& clock_;
  std::deque<std::function<void()>> posted_;
  int64_t now64_ = 0;
  int32_t last_tick_ = 0;
  bool started_ = false;
  // Keyed by unwrapped tick; equal ticks keep their insertion order.
  std::multimap<int64_t, std::function<void()>> scheduled_;
  std::multimap<int64_t, std::function<void()>> display_;
  int64_t time_limit_ = INT64_MAX;
  bool time_limit_hit_ = false;
  int process_count_ = 0;
  int idle_pumps_ = 0;
  int wait_count_ = 0;
  std::function<int32_t(int32_t)> late_by_;
};

}  // namespace quorvels::sim
