/*
 * Returns the unsigned system tick as signed, so it turns negative after about 24.9 days.
 */
#include "platform/win32/win_clock.h"

#include "platform/win32/win_api.h"

namespace quorvels::win32 {

int32_t WinClock::TickCount() { return static_cast<int32_t>(GetTickCount()); }

}  // namespace quorvels::win32
