#pragma once
// The renderer's pacing, in one place: when each step is due (StepSchedule), which steps'
// refreshes go out together (RefreshJoiner), and the waits between wake-ups, which end no
// later than the end of the pass, so that a pass shows before the next pattern.
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/ui/clock.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/target.h"
#include "render/refresh_joiner.h"
#include "render/step_schedule.h"
#include "settings/settings.h"

namespace quorvels {

class StepPacer {
 public:
  // The first step is due now.
  StepPacer(Clock& clock, EventLoop& events);

  // Drawing starts on `target` (first, or again at a new size): refreshes join at the
  // screen's `refresh_hz`, and `before_refresh` runs before each.
  void Begin(Target& target, double refresh_hz, std::function<void()> before_refresh);
  // A step's band is drawn: its refresh goes out now, or is held to join the next steps'.
  void StepDrawn(const Settings& settings);
  // Step `i` of the pass is made, its events pumped: the next one falls due StepDelay later
  // (read afresh). Unless it is due in this wake-up already, a held refresh that must go out
  // does, and the wait blocks in the pump, handling events as they come, until the next
  // wake-up (or until the window is gone).
  void StepMade(const Settings& settings, int32_t i, const std::function<bool()>& window_exists);
  // The pass ends: what it drew is on the screen before the next pattern.
  void PassEnds(const std::function<bool()>& window_exists);

 private:
  Clock& clock_;
  EventLoop& events_;
  StepSchedule schedule_;
  std::optional<RefreshJoiner> refresh_;
};

}  // namespace quorvels
