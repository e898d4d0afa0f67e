#pragma once
// The command line as X11 screen-saver hosts write it: "--root" draws on the root window (or
// on the host's window named by XSCREENSAVER_WINDOW), "--window-id ID" into the window ID, each
// also with one dash; and one option per setting ("--speed 9"). They count only where the
// argument text begins with one of them: after a Windows switch the rest is that switch's.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "settings/setting_overrides.h"

namespace quorvels {

// The words below, for --help where a program takes them.
inline constexpr std::string_view kHostWordsUsage =
    "\n"
    "For X11 screen-saver hosts (one dash or two, in any order):\n"
    "  --root          draw on the window in XSCREENSAVER_WINDOW, or else the root window\n"
    "  --window-id ID  draw into window ID (decimal, or hexadecimal after 0x)\n"
    "and settings for this run only, never stored:\n"
    "  --speed N (1-9)  --wiggliness N (2-6)  --smoothness N (5-24)  --clear-freq N (0-5)\n"
    "  --min-size N, --max-size N (4-141)  --min-grain N, --max-grain N (1-23)\n"
    "  --min-contrast N, --max-contrast N (1-23)\n";

struct HostArguments {
  bool applies = false;   // the argument text begins with a host word or a setting option
  std::string error;      // a usage error: the program ends with it and status 2
  bool root = false;      // "--root" was given
  std::string root_word;  // the root word as given
  std::optional<uint32_t> window_id;  // the last "--window-id ID"; it wins over "--root"
  std::string window_id_word;         // that word and its ID as given: "-window-id 0x12345"
  std::string window_id_text;         // the ID as given
  SettingOverrides overrides;
};

// An X window id as hosts write it: decimal, or hexadecimal after "0x".
std::optional<uint32_t> ParseWindowId(std::string_view text);

// `arguments` are those after the program's name. Pure: it reads nothing else.
HostArguments ParseHostArguments(std::span<const char* const> arguments);

// The window to draw into and how the command line named it, for messages.
struct HostWindow {
  uint32_t window = 0;
  std::string switch_text;  // "-window-id 0x12345", "--root"
  std::string window_text;  // "0x12345"
  std::string error;        // XSCREENSAVER_WINDOW is not a window id
};

// The window of parsed host arguments (which apply and have no error): the window id when one
// was given, otherwise `env_window` (XSCREENSAVER_WINDOW, null when unset) or else the root.
HostWindow ResolveHostWindow(const HostArguments& host, const char* env_window, uint32_t root);

}  // namespace quorvels
