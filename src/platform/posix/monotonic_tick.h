#pragma once
#include <cstdint>

#include "platform/ui/clock.h"

namespace quorvels::posix {

// The 32-bit millisecond tick of the system's monotonic clock (time since boot), wrapping as
// the program's tick does.
int32_t MonotonicTickCount();

class MonotonicClock : public Clock {
 public:
  int32_t TickCount() override { return MonotonicTickCount(); }
};

}  // namespace quorvels::posix
