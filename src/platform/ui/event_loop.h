#pragma once
#include <cstdint>
#include <functional>

namespace quorvels {

// The one thread's event pump. Every wait in the program blocks here; nothing spins on the
// clock.
class EventLoop {
 public:
  virtual ~EventLoop() = default;
  // Processes every pending event, then returns.
  virtual void ProcessPending() = 0;
  // Blocks until an event arrives or the tick count reaches the deadline (compared as a
  // signed 32-bit difference), processing what arrives; returns at once when the deadline has
  // passed.
  virtual void WaitUntil(int32_t deadline_tick) = 0;
  // WaitUntil for a wait on the display itself (its next frame): where a short WaitUntil
  // leaves the display's events until the deadline, they end this one as they come.
  virtual void WaitForDisplay(int32_t deadline_tick) { WaitUntil(deadline_tick); }
  // WaitUntil to the end of a display period that may be longer than kCoalescedWaitMs (a
  // compositor that repaints slower than its mode): the display's events are read when it ends.
  virtual void WaitForPeriodEnd(int32_t deadline_tick) { WaitUntil(deadline_tick); }
  // Blocks until at least one event has been processed.
  virtual void WaitForEvents() = 0;
  // Queues a call to run as a pending event (after what is already queued).
  virtual void Post(std::function<void()> task) = 0;
};

}  // namespace quorvels
