#pragma once
// When the sweep's steps are due. Each due time lies StepDelay after the one before, not after
// the moment that step was actually made, so a wake-up that comes late (a system timer with a
// coarse tick, a wait that joins the steps of one display period) costs no steps: the steps
// it owes are made together, one after another, and the count per second is what the speed
// says. No step is made before its due time.
#include <cstdint>

namespace quorvels {

class StepSchedule {
 public:
  // A chain this far behind the clock starts again from now: after a stall (a nested
  // renderer that ran for minutes, a suspended machine) the steps it missed are not raced
  // through. Far above the lag of a coarse timer plus a display period.
  static constexpr int32_t kMaxLagMs = 100;

  // The first step is due at `now`, and so is the second: the first step is not held back.
  explicit StepSchedule(int32_t now) : due_(now), batch_start_(now) {}

  // When the step after the one due now would be due with this delay, read at `now`.
  int32_t NextDue(int32_t step_delay, int32_t now) const;
  // The step due now has been made; the next one falls due step_delay later.
  void StepMade(int32_t step_delay, int32_t now);

  int32_t Due() const { return due_; }
  // A step due by the start of the current wake-up belongs to it: it is made without a wait.
  bool InBatch(int32_t due) const;
  bool NextInBatch() const { return InBatch(due_); }
  // A wake-up starts at `now`: the steps due by then are made together.
  void BatchStarts(int32_t now) { batch_start_ = now; }

 private:
  int32_t due_;
  int32_t batch_start_;
  bool first_ = true;
};

}  // namespace quorvels
