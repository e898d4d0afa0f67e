#include "platform/wayland/wayland_platform.h"

#include <utility>

namespace quorvels::wayland {

WaylandPlatform::WaylandPlatform(Connection& connection, std::filesystem::path lock_folder)
    : events_(connection, clock_),
      windows_(connection, events_, std::move(lock_folder)),
      desktop_(connection, windows_),
      platform_{clock_, events_, random_, desktop_, windows_, dialogs_} {
  random_.SeedFromClock();
  // A compositor that goes away takes the saver's surfaces along: the windows close.
  events_.OnConnectionLost([this] { windows_.CloseAll(); });
}

}  // namespace quorvels::wayland
