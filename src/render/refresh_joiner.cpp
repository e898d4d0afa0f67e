#include "render/refresh_joiner.h"

#include <cmath>

#include "base/numbers.h"

namespace quorvels {

RefreshJoiner::RefreshJoiner(Target& target, Clock& clock, double refresh_hz)
    : target_(target),
      clock_(clock),
      // Whole milliseconds, rounded down, so that a held step is shown within the period.
      period_ms_(refresh_hz > 0 ? static_cast<int32_t>(std::floor(1000.0 / refresh_hz)) : 0) {}

void RefreshJoiner::RefreshNow() {
  target_.Refresh();
  refreshed_ = true;
  last_refresh_ = clock_.TickCount();
  held_ = false;
}

void RefreshJoiner::StepDrawn() {
  if (period_ms_ <= 0 || !refreshed_ || TickDiff(clock_.TickCount(), last_refresh_) >= period_ms_) {
    RefreshNow();
    return;
  }
  held_ = true;
}

void RefreshJoiner::BeforeWait(int32_t until) {
  if (!held_) return;
  const int32_t due = static_cast<int32_t>(static_cast<uint32_t>(last_refresh_) +
                                           static_cast<uint32_t>(period_ms_));
  if (TickDiff(until, due) > 0) RefreshNow();
}

void RefreshJoiner::Flush() {
  if (held_) RefreshNow();
}

}  // namespace quorvels
