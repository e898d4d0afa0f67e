#pragma once
#include <cstdint>

namespace quorvels {

// The 32-bit millisecond tick since system start; it wraps, and callers compare ticks only
// through TickDiff.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual int32_t TickCount() = 0;
};

}  // namespace quorvels
