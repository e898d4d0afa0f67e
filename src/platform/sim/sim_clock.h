#pragma once
#include <cstdint>

#include "platform/ui/clock.h"

namespace quorvels::sim {

// Virtual time: it moves only when the program waits (or a test sets it).
class SimClock : public Clock {
 public:
  explicit SimClock(int32_t start_tick = 1000) : tick_(start_tick) {}
  int32_t TickCount() override { return tick_; }
  void Set(int32_t tick) { tick_ = tick; }
  void Advance(int32_t ms) {
    tick_ = static_cast<int32_t>(static_cast<uint32_t>(tick_) + static_cast<uint32_t>(ms));
  }

 private:
  int32_t tick_;
};

}  // namespace quorvels::sim
