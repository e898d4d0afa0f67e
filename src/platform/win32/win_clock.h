#pragma once
#include "platform/ui/clock.h"

namespace quorvels::win32 {

// The system's millisecond tick (GetTickCount), wrapping after 49.7 days.
class WinClock : public Clock {
 public:
  int32_t TickCount() override;
};

}  // namespace quorvels::win32
