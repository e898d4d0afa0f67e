#pragma once
#include <cstdint>

#include "platform/ui/clock.h"

namespace quorvels::posix {

// The 32-bit millisecond tick of the system's monotonic clock (time since boot), wrapping as
// the program's tick does.
int32_t MonotonicTickCount();
// Nanoseconds of the same clock, for spans shorter than a tick.
int64_t MonotonicNanoseconds();
constexpr int64_t kNanosecondsPerMs = 1'000'000;

class MonotonicClock : public Clock {
 public:
  int32_t TickCount() override { return MonotonicTickCount(); }
};

}  // namespace quorvels::posix
