#pragma once
// Where the idle watcher's idle time comes from in this session, and what already starts a
// saver here.
#include <xcb/xcb.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/event_loop.h"
#include "platform/ui/idle_monitor.h"

namespace quorvels {

struct SessionKind {
  bool wayland = false;             // WAYLAND_DISPLAY names the session's compositor
  bool session_bus = false;         // DBUS_SESSION_BUS_ADDRESS is set (never autolaunch one)
  xcb_connection_t* x11 = nullptr;  // the toolkit's X connection, on X11
};

// GNOME (Wayland or X11): org.gnome.Mutter.IdleMonitor. Other Wayland compositors: their idle
// protocols (ext_idle_notifier_v1, else org_kde_kwin_idle), on a connection of the watcher's
// own, which `events` pumps and whose loss runs `compositor_lost` as a task. Other X11
// sessions: the X screen-saver extension. Null, with the reason in `error`, where none is there.
std::unique_ptr<IdleMonitor> ChooseIdleMonitor(const SessionKind& session, EventLoop& events,
                                               std::function<void()> compositor_lost,
                                               std::string& error);

// The saver host already running in the session ("xscreensaver", "mate-screensaver"), or empty.
std::string RunningSaverHost(const SessionKind& session);

}  // namespace quorvels
