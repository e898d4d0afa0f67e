#pragma once
// Where the idle watcher's idle time comes from in this session, and what already starts a
// saver here.
#include <xcb/xcb.h>

#include <memory>
#include <string>

#include "platform/ui/idle_monitor.h"

namespace quorvels {

struct SessionKind {
  bool wayland = false;             // WAYLAND_DISPLAY names the session's compositor
  bool session_bus = false;         // DBUS_SESSION_BUS_ADDRESS is set (never autolaunch one)
  xcb_connection_t* x11 = nullptr;  // the toolkit's X connection, on X11
  // The compositor's own idle notification (ext_idle_notifier_v1, org_kde_kwin_idle), which
  // also honours the clients' idle inhibitors; null, with the reason, where it has none.
  IdleMonitor* wayland_idle = nullptr;
  std::string wayland_idle_error;
};

// GNOME (Wayland or X11): org.gnome.Mutter.IdleMonitor. Other Wayland compositors: their idle
// notification. Other X11 sessions: the X screen-saver extension. Returns the chosen one, made
// here and owned by `made`, or the session's; null, with the reason in `error`, where none is.
IdleMonitor* ChooseIdleMonitor(const SessionKind& session, std::unique_ptr<IdleMonitor>& made,
                               std::string& error);

// The saver host already running in the session ("xscreensaver", "mate-screensaver"), or empty.
std::string RunningSaverHost(const SessionKind& session);

}  // namespace quorvels
