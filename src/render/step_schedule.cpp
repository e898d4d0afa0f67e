/*
 * Advances a chain of due ticks in StepMade, and compares them with the wake-up's start in
 * InBatch.
 */
#include "render/step_schedule.h"

#include "base/numbers.h"

namespace quorvels {

int32_t StepSchedule::NextDue(int32_t step_delay, int32_t now) const {
  if (first_) return now;
  const int32_t next = TickAdd(due_, step_delay);
  // With next at 1008, a now of 1108 keeps 1008, but 1109 restarts the chain at 1109.
  return TickDiff(now, next) > kMaxLagMs ? now : next;
}

void StepSchedule::StepMade(int32_t step_delay, int32_t now) {
  due_ = NextDue(step_delay, now);
  first_ = false;
}

bool StepSchedule::InBatch(int32_t due) const { return TickDiff(due, batch_start_) <= 0; }

}  // namespace quorvels
