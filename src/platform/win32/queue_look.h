#pragma once
// When the pump between two steps looks at the thread's message queue. At speed 9 the
// renderer pumps a thousand times a second, mostly in bursts of steps that take microseconds
// each; under Wine every look is a round trip to the Wine server, and the display's events
// reach the queue only when a look reads them. So the pump looks whenever something of ours is
// owed to the queue (a call we posted) and otherwise at most once per millisecond: input still
// runs between steps, at most a millisecond later. (Wine sends a window's drawing to the display
// when its thread finds the queue empty, in a look or a wait: within that millisecond too.)
#include <cstdint>

namespace quorvels::win32 {

class QueueLook {
 public:
  // `counts_per_ms`: the clock's counts in one millisecond (at least 1).
  explicit QueueLook(int64_t counts_per_ms)
      : counts_per_ms_(counts_per_ms < 1 ? 1 : counts_per_ms) {}

  // The next look must not be skipped.
  void Owe() { owed_ = true; }
  // Whether a pump at `now` looks: owed, never looked, a millisecond since the last look, or
  // the clock went back.
  bool Due(int64_t now) const {
    return owed_ || !looked_ || now - last_ >= counts_per_ms_ || now < last_;
  }
  // The queue was found empty (or emptied) at `now`.
  void Looked(int64_t now) {
    looked_ = true;
    last_ = now;
    owed_ = false;
  }

 private:
  int64_t counts_per_ms_;
  bool owed_ = false;
  bool looked_ = false;
  int64_t last_ = 0;
};

}  // namespace quorvels::win32
