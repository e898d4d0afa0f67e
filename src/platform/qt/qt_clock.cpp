/*
 * Answers each tick request from the POSIX monotonic counter, keeping no state.
 */
#include "platform/qt/qt_clock.h"

#include "platform/posix/monotonic_tick.h"

namespace quorvels::qt {

int32_t QtClock::TickCount() { return posix::MonotonicTickCount(); }

}  // namespace quorvels::qt
