#pragma once
// Where steps come faster than the display shows pictures (1 and 8 ms apart against 16.7 ms
// at 60 Hz), a step's refresh may wait to go out with the next steps' ones: no viewer can
// tell, and the picture goes to the screen once per display period instead of once per step.
// Every step still reaches the screen within one period, and one that the next step would
// not join in time goes out at once. Steps a period or more apart each show on their own.
// The renderer sleeps to the period's end, not to each step: the steps due by then are made
// in one wake-up, and the refresh after them shows exactly those.
//
// Where the display tells when it takes the next picture (Target::PacedByDisplay), that is
// what paces the refreshes: a refresh that is due waits for the display's frame, and the
// steps due by then go out with it. The period's end is then placed just after the display's
// next frame, so that the one wake-up finds the frame done. A display that stops answering (an
// output turned off) is paced by the clock again after two periods.
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/ui/clock.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/target.h"

namespace quorvels {

class RefreshJoiner {
 public:
  // refresh_hz 0 (no display to wait for) refreshes at every step. `before_refresh` runs
  // before each refresh (the renderer writes the bands it held back there).
  RefreshJoiner(Target& target, Clock& clock, double refresh_hz,
                std::function<void()> before_refresh = {});

  // A step has been drawn: refresh now, unless the last refresh went out less than a period
  // ago or `more_due` (the next step is due already, and joins it); then the refresh is held.
  // The first refresh, and every one without a period, goes out at once.
  void StepDrawn(bool more_due);
  // The steps due now are made and the next one is due at `due`: waits in `events` until it
  // is to be made (at the period's end while refreshes are joined, but not after `latest`),
  // sending a held refresh out when its time or the display's frame comes.
  void WaitForStep(EventLoop& events, int32_t due, int32_t latest,
                   const std::function<bool()>& window_exists);
  // A held refresh goes out now (the steps end here), whether or not the display is ready: the
  // next pass's steps are due, and the backend joins it to the display's frame.
  void Flush();

  bool Holding() const { return held_; }
  int32_t PeriodMs() const { return period_ms_; }

 private:
  // A held refresh goes out now if the period has ended or the next step would come after it.
  void BeforeWait(int32_t until);
  // When to wake for a step due at `due`, at most at `latest`.
  int32_t WakeFor(int32_t due, int32_t latest) const;
  // Refreshes now if the display can take it; otherwise holds it for the display's frame.
  void RefreshWhenShown();
  bool DisplayTakes() const;
  void RefreshNow();
  int32_t PeriodEnd() const;
  // The period a paced display really has: its frames' cadence where that is slower.
  int32_t DisplayPeriod() const;
  // The last refresh's period is over: by the clock, or because the display took it.
  bool PeriodOver() const;

  Target& target_;
  Clock& clock_;
  std::function<void()> before_refresh_;
  int32_t period_ms_;
  bool refreshed_ = false;  // a refresh has gone out, at last_refresh_
  int32_t last_refresh_ = 0;
  bool held_ = false;
  bool awaits_display_ = false;  // a held refresh is due and waits for the display's frame
};

}  // namespace quorvels
