#pragma once
// Where steps come faster than the display shows pictures (1 and 8 ms apart against 16.7 ms
// at 60 Hz), a step's refresh may wait to go out with the next steps' ones: no viewer can
// tell, and the picture goes to the screen once per display period instead of once per step.
// Every step still reaches the screen within one period, and one that the next step would
// not join in time goes out at once. Steps a period or more apart each show on their own.
#include <cstdint>

#include "platform/ui/clock.h"
#include "platform/ui/target.h"

namespace quorvels {

class RefreshJoiner {
 public:
  // refresh_hz 0 (no display to wait for) refreshes at every step.
  RefreshJoiner(Target& target, Clock& clock, double refresh_hz);

  // A step has been drawn: refresh now, unless the last refresh went out less than a period
  // ago; then the refresh is held for the next step to join.
  void StepDrawn();
  // The renderer is about to wait until `until` for the next step: a held refresh goes out
  // now if the next step would come after the period ends.
  void BeforeWait(int32_t until);
  // A held refresh goes out now (the steps end here).
  void Flush();

  bool Holding() const { return held_; }
  int32_t PeriodMs() const { return period_ms_; }

 private:
  void RefreshNow();

  Target& target_;
  Clock& clock_;
  int32_t period_ms_;
  bool refreshed_ = false;  // a refresh has gone out, at last_refresh_
  int32_t last_refresh_ = 0;
  bool held_ = false;
};

}  // namespace quorvels
