#pragma once
// Whether xscreensaver's daemon runs on the display: while it runs, one of the root window's
// children (its own window) carries its version as _SCREENSAVER_VERSION, which is how
// xscreensaver-command finds it.
#include <xcb/xcb.h>

namespace quorvels::qt {

bool XScreenSaverDaemonRuns(xcb_connection_t* connection);

}  // namespace quorvels::qt
