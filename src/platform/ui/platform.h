#pragma once
// Everything the core needs from the system, bundled. A backend (sim, Qt, Win32) provides one.
#include "platform/ui/clock.h"
#include "platform/ui/desktop.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/random_source.h"
#include "platform/ui/window_system.h"

namespace quorvels {

struct Platform {
  Clock& clock;
  EventLoop& events;
  RandomSource& random;
  Desktop& desktop;
  WindowSystem& windows;
  Dialogs& dialogs;
};

}  // namespace quorvels
