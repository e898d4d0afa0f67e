// The words by which an X11 screen-saver daemon names the window to draw into, against their
// documented forms: an id is decimal digits, or hexadecimal digits after 0x, naming a window
// (1 to 2^29 - 1); "-root" takes $XSCREENSAVER_WINDOW when set, else the root window;
// "-window-id" takes the next word. Exactly those are accepted; every other value is an error
// on one line.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/line_check.h"
#include "platform/qt/host_switches.h"

namespace quorvels::fuzz {
namespace {

// The one place this target meets the parser: adapt these two when its interface changes.
std::optional<uint32_t> ParseId(std::string_view text) { return qt::ParseWindowId(text); }

struct HostWords {
  bool requested = false;
  uint32_t window = 0;
  std::string error;
};

HostWords ParseWords(const std::vector<std::string>& words, const std::string* env_window,
                     uint32_t root) {
  std::vector<const char*> arguments;
  arguments.reserve(words.size());
  for (const auto& word : words) arguments.push_back(word.c_str());
  const qt::HostWindow host =
      qt::FindHostWindow(arguments, env_window ? env_window->c_str() : nullptr, root);
  return {host.requested, host.window, host.error};
}

constexpr uint32_t kRoot = 0x1E5;

std::optional<uint32_t> ReferenceId(std::string_view text) {
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  if (text.empty()) return std::nullopt;
  for (const char c : text) {
    const bool digit = c >= '0' && c <= '9';
    const bool hex = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!digit && !(base == 16 && hex)) return std::nullopt;
  }
  while (text.size() > 1 && text.front() == '0') text.remove_prefix(1);
  // Past 2^29 - 1 (536870911, 0x1FFFFFFF) in either base; the value test below does the rest.
  if (text.size() > (base == 16 ? 8u : 9u)) return std::nullopt;
  uint64_t value = 0;
  for (const char c : text) {
    const int d = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
    value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
  }
  if (value == 0 || value > 0x1FFFFFFFu) return std::nullopt;
  return static_cast<uint32_t>(value);
}

// nullopt window with requested: an error is expected.
struct ExpectedWords {
  bool requested = false;
  std::optional<uint32_t> window;
};

ExpectedWords ReferenceWords(const std::vector<std::string>& words, const std::string* env_window) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    // Words hold no NUL here, so C-string comparison is the word's.
    if (words[i] == "-root") {
      if (env_window == nullptr || env_window->empty()) return {true, kRoot};
      return {true, ReferenceId(*env_window)};
    }
    if (words[i] == "-window-id") {
      if (i + 1 >= words.size()) return {true, std::nullopt};
      return {true, ReferenceId(words[i + 1])};
    }
  }
  return {false, 0};
}

void CheckId(std::string_view text) {
  const std::optional<uint32_t> parsed = ParseId(text);
  const std::optional<uint32_t> expected = ReferenceId(text);
  FUZZ_CHECK(parsed == expected, Shown(text) + " gave " +
                                     (parsed ? std::to_string(*parsed) : "no id") + ", expected " +
                                     (expected ? std::to_string(*expected) : "no id"));
}

void CheckWords(const std::vector<std::string>& words, const std::string* env_window) {
  const HostWords host = ParseWords(words, env_window, kRoot);
  const ExpectedWords expected = ReferenceWords(words, env_window);
  std::string shown;
  for (const auto& word : words) shown += Shown(word) + " ";
  shown +=
      env_window ? "with XSCREENSAVER_WINDOW=" + Shown(*env_window) : "without XSCREENSAVER_WINDOW";
  FUZZ_CHECK(host.requested == expected.requested, shown);
  if (!expected.requested) {
    FUZZ_CHECK(host.error.empty(), shown + ": " + Shown(host.error));
    return;
  }
  if (expected.window) {
    FUZZ_CHECK(host.error.empty(), shown + ": " + Shown(host.error));
    FUZZ_CHECK(host.window == *expected.window, shown + " gave " + std::to_string(host.window));
  } else {
    FUZZ_CHECK(IsOneCleanLine(host.error), shown + " gave the error " + Shown(host.error));
  }
}

}  // namespace
}  // namespace quorvels::fuzz

// The input is NUL-separated words. With its first byte odd, the first word is the value of
// XSCREENSAVER_WINDOW (set, maybe empty); otherwise the variable is unset. Each word is also
// checked as an id by itself.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool env_set = (data[0] & 1) != 0;
  std::vector<std::string> words;
  std::string word;
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == 0) {
      words.push_back(word);
      word.clear();
    } else {
      word += static_cast<char>(data[i]);
    }
  }
  words.push_back(word);
  for (const auto& w : words) quorvels::fuzz::CheckId(w);
  std::string env;
  if (env_set) {
    env = words.front();
    words.erase(words.begin());
  }
  quorvels::fuzz::CheckWords(words, env_set ? &env : nullptr);
  return 0;
}
