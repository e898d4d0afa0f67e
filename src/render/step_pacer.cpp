#include "render/step_pacer.h"

#include <algorithm>
#include <utility>

#include "base/numbers.h"

namespace quorvels {
namespace {

// When the first step of the next pass falls due, at the present delay, after step `step`:
// a wake-up joins no steps past it, so the pass ends on time and shows before the next pattern.
int32_t PassEnd(const StepSchedule& schedule, const Settings& settings, int32_t step) {
  constexpr int64_t kFarAhead = 1 << 30;  // beyond any display period; keeps the tick sum safe
  const int64_t left = std::max<int64_t>(int64_t{settings.SweepSteps} - 1 - step, 0);
  const int64_t ms = std::min<int64_t>(left * settings.StepDelay, kFarAhead);
  return TickAdd(schedule.Due(), static_cast<int32_t>(ms));
}

}  // namespace

StepPacer::StepPacer(Clock& clock, EventLoop& events)
    : clock_(clock), events_(events), schedule_(clock.TickCount()) {}

void StepPacer::Begin(Target& target, double refresh_hz, std::function<void()> before_refresh) {
  refresh_.reset();
  refresh_.emplace(target, clock_, refresh_hz, std::move(before_refresh));
}

void StepPacer::StepDrawn(const Settings& settings) {
  refresh_->StepDrawn(schedule_.InBatch(schedule_.NextDue(settings.StepDelay, clock_.TickCount())));
}

void StepPacer::StepMade(const Settings& settings, int32_t i,
                         const std::function<bool()>& window_exists) {
  // The first two steps are not held back; the steps due by a wake-up are made in it.
  schedule_.StepMade(settings.StepDelay, clock_.TickCount());
  if (schedule_.NextInBatch()) return;
  if (refresh_->Holding() && window_exists()) refresh_->BeforeWait(schedule_.Due());
  const int32_t wake = refresh_->WakeFor(schedule_.Due(), PassEnd(schedule_, settings, i));
  while (TickDiff(clock_.TickCount(), wake) < 0 && window_exists()) events_.WaitUntil(wake);
  schedule_.BatchStarts(clock_.TickCount());
}

void StepPacer::PassEnds(const std::function<bool()>& window_exists) {
  if (refresh_->Holding() && window_exists()) refresh_->Flush();
}

}  // namespace quorvels
