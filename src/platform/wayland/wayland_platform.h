#pragma once
// The whole Wayland backend in one object, over an open connection.
#include <filesystem>

#include "platform/posix/monotonic_tick.h"
#include "platform/ui/platform.h"
#include "platform/ui/standard_random.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_desktop.h"
#include "platform/wayland/wayland_event_loop.h"
#include "platform/wayland/wayland_window_system.h"

namespace quorvels::wayland {

class WaylandPlatform {
 public:
  // The windows' title locks go into `lock_folder` (posix::LockFolder).
  WaylandPlatform(Connection& connection, std::filesystem::path lock_folder);
  WaylandPlatform(const WaylandPlatform&) = delete;
  WaylandPlatform& operator=(const WaylandPlatform&) = delete;

  Platform& platform() { return platform_; }
  WaylandWindowSystem& windows() { return windows_; }
  WaylandEventLoop& events() { return events_; }

 private:
  // Declaration order matters: the event loop takes the clock and the windows take the event loop,
  // and destruction runs in reverse.
  posix::MonotonicClock clock_;
  WaylandEventLoop events_;
  StandardRandom random_;
  WaylandWindowSystem windows_;
  WaylandDesktop desktop_;
  StderrDialogs dialogs_;
  Platform platform_;
};

}  // namespace quorvels::wayland
