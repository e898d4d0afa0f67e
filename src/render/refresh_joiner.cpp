#include "render/refresh_joiner.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"

namespace quorvels {
namespace {

// How far past the display's next frame a paced period ends (the period is whole ms, rounded
// down, so one more ms is past the frame).
constexpr int32_t kPastFrameMs = 1;
// A display that has not taken a picture for this many periods is paced by the clock.
constexpr int32_t kUnansweredPeriods = 2;

}  // namespace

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
  last_refresh_ = clock_.TickCount();
  held_ = false;
  awaits_display_ = false;
}

bool RefreshJoiner::PeriodOver() const {
  // Not the display's readiness: a compositor with nothing else to draw answers a frame at once.
  return TickDiff(clock_.TickCount(), last_refresh_) >= period_ms_;
}

int32_t RefreshJoiner::DisplayPeriod() const {
  return std::max(period_ms_, target_.DisplayFrameMs());
}

bool RefreshJoiner::DisplayTakes() const {
  return !target_.PacedByDisplay() || target_.ReadyToShow() ||
         TickDiff(clock_.TickCount(), last_refresh_) >= kUnansweredPeriods * DisplayPeriod();
}

void RefreshJoiner::RefreshWhenShown() {
  if (DisplayTakes()) {
    RefreshNow();
    return;
  }
  held_ = true;
  awaits_display_ = true;
}

int32_t RefreshJoiner::PeriodEnd() const {
  if (!target_.PacedByDisplay()) return TickAdd(last_refresh_, period_ms_);
  return TickAdd(last_refresh_, DisplayPeriod() + kPastFrameMs);
}

void RefreshJoiner::StepDrawn(bool more_due) {
  if (period_ms_ <= 0 || !refreshed_) {
    RefreshNow();
    return;
  }
  if (!more_due && PeriodOver()) {
    RefreshWhenShown();
    return;
  }
  held_ = true;
}

void RefreshJoiner::BeforeWait(int32_t until) {
  if (!held_) return;
  if (PeriodOver() || TickDiff(until, PeriodEnd()) > 0) RefreshWhenShown();
}

int32_t RefreshJoiner::WakeFor(int32_t due, int32_t latest) const {
  if (period_ms_ <= 0 || !refreshed_) return due;
  if (awaits_display_) {
    // The steps due meanwhile wait for the frame too, up to when the clock paces again.
    const int32_t unanswered = TickAdd(last_refresh_, kUnansweredPeriods * DisplayPeriod());
    return TickDiff(latest, unanswered) < 0 ? latest : unanswered;
  }
  const int32_t end = PeriodEnd();
  if (TickDiff(due, end) > 0 || TickDiff(latest, due) <= 0) return due;
  return TickDiff(latest, end) < 0 ? latest : end;
}

void RefreshJoiner::WaitForStep(EventLoop& events, int32_t due, int32_t latest,
                                const std::function<bool()>& window_exists) {
  if (held_ && window_exists()) BeforeWait(due);
  while (window_exists()) {
    const int32_t now = clock_.TickCount();
    if (awaits_display_ && DisplayTakes()) {
      // The steps due by now go first: the refresh after them shows them too.
      if (TickDiff(now, due) >= 0) {
        awaits_display_ = false;
        return;
      }
      RefreshNow();
    }
    const int32_t wake = WakeFor(due, latest);
    if (TickDiff(now, wake) >= 0) return;
    if (awaits_display_) {
      events.WaitForDisplay(wake);
      continue;
    }
    // To a paced period's end the display's frame is read when it ends, however long the
    // display's period: one wake-up a frame.
    if (target_.PacedByDisplay() && wake == PeriodEnd()) {
      events.WaitForPeriodEnd(wake);
    } else {
      events.WaitUntil(wake);
    }
  }
}

void RefreshJoiner::Flush() {
  if (held_) RefreshNow();
}

}  // namespace quorvels
