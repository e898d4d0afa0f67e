/*
 * Turns an X11 host's command line into a window to draw into and the setting overrides for one
 * run. ParseHostArguments decides from the first word whether the line is for a host at all, then
 * walks the words in order and stops at the first error. ResolveHostWindow takes that result and
 * picks the given id, the environment's window or the root, in that order. Both read ids through
 * ParseWindowId and report a bad one as text in an error field.
 */
#include "startup/host_arguments.h"

#include <charconv>
#include <cstdio>
#include <utility>
#include <vector>

#include "base/quoted_text.h"
#include "startup/program.h"

namespace quorvels {
namespace {

bool IsRootWord(std::string_view word) { return word == "-root" || word == "--root"; }
bool IsWindowIdWord(std::string_view word) { return word == "-window-id" || word == "--window-id"; }
bool IsHostWord(std::string_view word) {
  return IsRootWord(word) || IsWindowIdWord(word) || FindSettingOption(word) != nullptr;
}

// The argument text's words: the same text the Windows switches are read from, so that
// "begins with" means one thing for both.
std::vector<std::string> Words(std::span<const char* const> arguments) {
  // Joining before splitting lets one argument "--speed 9" count as two words, just like two
  // separate arguments.
  const std::string text = ArgumentText(arguments);
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find_first_of(" \t", at);
    const std::size_t stop = end == std::string::npos ? text.size() : end;
    // A run of blanks makes stop equal at, so "a  b" gives two words and no empty one between
    // them.
    if (stop > at) words.emplace_back(text, at, stop - at);
    at = stop + 1;
  }
  return words;
}

std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", value);
  return text;
}

}  // namespace

std::optional<uint32_t> ParseWindowId(std::string_view text) {
  int base = 10;
  // A bare "0x" stays decimal: from_chars stops at the x and the end check below refuses it.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  if (text.empty()) return std::nullopt;
  uint32_t value = 0;
  // Unsigned from_chars takes no sign or leading blank and reports overflow; comparing the end
  // pointer refuses trailing characters, as in "12z".
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // X ids use 29 bits; 0 names no window. Anything else is not an id.
  if (error != std::errc() || end != text.data() + text.size() || value == 0 ||
      value > 0x1FFFFFFFu) {
    return std::nullopt;
  }
  return value;
}

HostArguments ParseHostArguments(std::span<const char* const> arguments) {
  HostArguments host;
  const std::vector<std::string> words = Words(arguments);
  if (words.empty() || !IsHostWord(words.front())) return host;
  host.applies = true;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (IsRootWord(word)) {
      host.root = true;
      host.root_word = word;
      continue;
    }
    const SettingOption* option = FindSettingOption(word);
    if (!IsWindowIdWord(word) && option == nullptr) {
      host.error = ShownForLine(word) + ": unknown option (see --help)";
      return host;
    }
    if (i + 1 >= words.size()) {
      host.error = word + (option != nullptr ? " needs a value" : " needs a window id");
      return host;
    }
    // The next word is the value whatever it looks like: "--window-id --root" fails with "--root"
    // as a bad id.
    const std::string& value = words[++i];
    if (option != nullptr) {
      host.error = SetSettingOption(*option, word, value, host.overrides);
      if (!host.error.empty()) return host;
      continue;
    }
    std::string given = word;
    given.append(" ").append(value);
    const std::optional<uint32_t> id = ParseWindowId(value);
    if (!id) {
      host.error = ShownForLine(given) + ": not a window id (decimal, or hexadecimal after 0x)";
      return host;
    }
    // A repeated option replaces all three fields together, so messages quote the id in use.
    host.window_id = id;
    host.window_id_word = std::move(given);
    host.window_id_text = value;
  }
  // Runs after the last word, when the overrides are complete in whatever order they came. Its
  // message takes precedence over the missing window's.
  host.error = CheckSettingOverrides(host.overrides);
  if (host.error.empty() && !host.root && !host.window_id) {
    host.error = "the setting options need --root or --window-id ID";
  }
  return host;
}

HostWindow ResolveHostWindow(const HostArguments& host, const char* env_window, uint32_t root) {
  HostWindow resolved;
  if (host.window_id) {
    resolved.window = *host.window_id;
    resolved.switch_text = host.window_id_word;
    resolved.window_text = host.window_id_text;
    return resolved;
  }
  resolved.switch_text = host.root_word;
  // A variable set to an empty text counts as unset and leads to the root; a malformed one is an
  // error and does not fall back.
  if (env_window != nullptr && *env_window != '\0') {
    const std::optional<uint32_t> id = ParseWindowId(env_window);
    if (!id) {
      resolved.error = "XSCREENSAVER_WINDOW is not a window id: " + ShownForLine(env_window);
      return resolved;
    }
    resolved.window = *id;
    resolved.window_text = std::string(env_window) + " (XSCREENSAVER_WINDOW)";
    return resolved;
  }
  resolved.window = root;
  resolved.window_text = Hex(root) + " (the root window)";
  return resolved;
}

}  // namespace quorvels
