#pragma once
#include "platform/ui/clock.h"

namespace quorvels::qt {

// Milliseconds of the monotonic clock (time since boot), cut to 32 bits so it wraps like the
// tick counter the program expects.
class QtClock : public Clock {
 public:
  int32_t TickCount() override;
};

}  // namespace quorvels::qt
