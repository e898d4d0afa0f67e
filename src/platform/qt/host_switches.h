#pragma once
// The switches by which an X11 screen-saver daemon starts its savers: "-root" draws on the
// root window, or on the daemon's window named by XSCREENSAVER_WINDOW; "-window-id ID" draws
// into the window ID. Both run as the preview does, inside that window.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace quorvels::qt {

struct HostWindow {
  bool requested = false;  // one of the switches was given
  uint32_t window = 0;     // the window to draw into
  std::string error;       // non-empty: the switch's value is not a window id
};

// An X window id as such daemons write it: decimal, or hexadecimal after "0x".
std::optional<uint32_t> ParseWindowId(std::string_view text);

// `arguments` are those after the program's name; `env_window` is XSCREENSAVER_WINDOW (null
// when unset); `root` is the root window's id.
HostWindow FindHostWindow(std::span<const char* const> arguments, const char* env_window,
                          uint32_t root);

}  // namespace quorvels::qt
