#pragma once
// When the pump between two steps looks at the event queue. At speed 9 the renderer pumps a
// thousand times a second, mostly in bursts of steps that take microseconds each, and every
// look costs the backend a trip through the system (a poll of the display's socket, a call to
// the Wine server). So the pump looks whenever something of ours is owed to the queue (a call
// we posted) and otherwise at most once per millisecond: input still runs between steps, at
// most a millisecond later.
#include <cstdint>

namespace quorvels {

// A wait this short or shorter (the renderer's, to the end of a display period) looks at the
// display server only when it ends: what the server sends in the meantime (the last present's
// release or completion, the frame it was shown in, input) is taken in by that one wake-up
// instead of waking the program each, and input waits at most a period.
inline constexpr int32_t kCoalescedWaitMs = 17;

class QueueLook {
 public:
  // `counts_per_ms`: the clock's counts in one millisecond (at least 1).
  explicit QueueLook(int64_t counts_per_ms)
      : counts_per_ms_(counts_per_ms < 1 ? 1 : counts_per_ms) {}

  // The next look must not be skipped.
  void Owe() { owed_ = true; }
  bool Owed() const { return owed_; }
  // Whether a pump at `now` looks: owed, never looked, a millisecond since the last look, or
  // the clock went back.
  bool Due(int64_t now) const {
    return owed_ || !looked_ || now - last_ >= counts_per_ms_ || now < last_;
  }
  // A look that empties the queue (also of what it posts while it runs) ended at `now`.
  void Looked(int64_t now) {
    Begins();
    Seen(now);
  }
  // For a queue whose look runs only what was there when it began: the look pays what is owed
  // so far; what is owed while it runs stays owed.
  void Begins() { owed_ = false; }
  // The queue was last seen at `now`: at the end of a look or of a wait.
  void Seen(int64_t now) {
    looked_ = true;
    last_ = now;
  }

 private:
  int64_t counts_per_ms_;
  bool owed_ = false;
  bool looked_ = false;
  int64_t last_ = 0;
};

}  // namespace quorvels
