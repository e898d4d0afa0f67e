/*
 * Thins out screen refreshes with one flag, held_, and the tick of the last refresh. StepDrawn
 * either refreshes or sets the flag; BeforeWait and Flush turn a held refresh into a real one,
 * while WakeFor only computes a tick. A caller about to sleep calls BeforeWait first, or the held
 * picture stays unseen until it wakes.
 */
#include "render/refresh_joiner.h"

#include <cmath>

#include "base/numbers.h"

namespace quorvels {

RefreshJoiner::RefreshJoiner(Target& target, Clock& clock, double refresh_hz,
                             std::function<void()> before_refresh)
    : target_(target),
      clock_(clock),
      before_refresh_(std::move(before_refresh)),
      // Whole milliseconds, rounded down, so that a held step is shown within the period.
      period_ms_(refresh_hz > 0 ? static_cast<int32_t>(std::floor(1000.0 / refresh_hz)) : 0) {}

void RefreshJoiner::RefreshNow() {
  if (before_refresh_) before_refresh_();
  target_.Refresh();
  refreshed_ = true;
  // Read after Refresh returns, so the time it takes does not shorten the next period.
  last_refresh_ = clock_.TickCount();
  held_ = false;
}

int32_t RefreshJoiner::PeriodEnd() const { return TickAdd(last_refresh_, period_ms_); }

void RefreshJoiner::StepDrawn(bool more_due) {
  if (period_ms_ <= 0 || !refreshed_ ||
      (!more_due && TickDiff(clock_.TickCount(), last_refresh_) >= period_ms_)) {
    RefreshNow();
    return;
  }
  held_ = true;
}

void RefreshJoiner::BeforeWait(int32_t until) {
  if (!held_) return;
  // At 60 Hz the period is 16: after a refresh at tick 100, a next step due at 116 still joins,
  // one due at 117 does not.
  if (TickDiff(clock_.TickCount(), last_refresh_) >= period_ms_ ||
      TickDiff(until, PeriodEnd()) > 0) {
    RefreshNow();
  }
}

int32_t RefreshJoiner::WakeFor(int32_t due, int32_t latest) const {
  if (period_ms_ <= 0 || !refreshed_) return due;
  const int32_t end = PeriodEnd();
  if (TickDiff(due, end) > 0 || TickDiff(latest, due) <= 0) return due;
  // With the period ending at 116, a step due at 108 wakes at 116, or at 112 if that is `latest`.
  return TickDiff(latest, end) < 0 ? latest : end;
}

void RefreshJoiner::Flush() {
  if (held_) RefreshNow();
}

}  // namespace quorvels
