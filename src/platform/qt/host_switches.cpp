/*
 * Finds the X window that the command line names. FindHostWindow stops at the first of the two
 * switches, lets ParseWindowId read an id given as text, and returns the window or an error;
 * without a switch, requested stays false.
 */
#include "platform/qt/host_switches.h"

#include <charconv>
#include <string_view>

#include "base/quoted_text.h"

namespace quorvels::qt {

std::optional<uint32_t> ParseWindowId(std::string_view text) {
  int base = 10;
  // A bare "0x" is too short for this test, so it is read as decimal and fails at the x.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  if (text.empty()) return std::nullopt;
  uint32_t value = 0;
  // "0x1a" arrives as "1a" and gives 26. "12ab" stops after 12, so end falls short of the text's
  // end and the id is refused.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // X ids use 29 bits; 0 names no window. Anything else is not an id.
  if (error != std::errc() || end != text.data() + text.size() || value == 0 ||
      value > 0x1FFFFFFFu) {
    return std::nullopt;
  }
  return value;
}

HostWindow FindHostWindow(std::span<const char* const> arguments, const char* env_window,
                          uint32_t root) {
  HostWindow host;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "-root") {
      host.requested = true;
      // A variable that is set but empty counts as unset.
      if (env_window != nullptr && *env_window != '\0') {
        const std::optional<uint32_t> id = ParseWindowId(env_window);
        if (!id) {
          host.error = "XSCREENSAVER_WINDOW is not a window id: " + QuotedForLine(env_window);
          return host;
        }
        host.window = *id;
      } else {
        host.window = root;
      }
      return host;
    }
    if (argument == "-window-id") {
      host.requested = true;
      if (i + 1 >= arguments.size()) {
        host.error = "-window-id needs a window id";
        return host;
      }
      const std::optional<uint32_t> id = ParseWindowId(arguments[i + 1]);
      if (!id) {
        host.error = "-window-id: not a window id: " + QuotedForLine(arguments[i + 1]);
        return host;
      }
      host.window = *id;
      return host;
    }
  }
  return host;
}

}  // namespace quorvels::qt
