#pragma once
// Whether xscreensaver's daemon runs on the display: it marks the root window with its version
// (_SCREENSAVER_VERSION) while it runs.
#include <xcb/xcb.h>

namespace quorvels::qt {

bool XScreenSaverDaemonRuns(xcb_connection_t* connection);

}  // namespace quorvels::qt
