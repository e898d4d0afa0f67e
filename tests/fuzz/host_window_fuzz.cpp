// The words by which an X11 screen-saver host starts a hack, against their documented forms:
// they count only when the argument text begins with one of them; "-root"/"--root" draws on
// $XSCREENSAVER_WINDOW when set, else on the root window; "-window-id ID"/"--window-id ID"
// names the window and wins over the root word, the last one counting; a setting option takes
// one value. An id is decimal digits, or hexadecimal digits after 0x, naming a window (1 to
// 2^29 - 1). Exactly those are accepted; every other command line is an error on one line.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/line_check.h"
#include "settings/setting_overrides.h"
#include "startup/host_arguments.h"

namespace quorvels::fuzz {
namespace {

// The one place this target meets the parser: adapt these when its interface changes.
std::optional<uint32_t> ParseId(std::string_view text) { return ParseWindowId(text); }

struct HostWords {
  bool applies = false;
  std::string error;          // a usage error
  uint32_t window = 0;        // the resolved window, when there is no error
  std::string resolve_error;  // a bad XSCREENSAVER_WINDOW
};

HostWords ParseWords(const std::vector<std::string>& words, const std::string* env_window,
                     uint32_t root) {
  std::vector<const char*> arguments;
  arguments.reserve(words.size());
  for (const auto& word : words) arguments.push_back(word.c_str());
  const HostArguments host = ParseHostArguments(arguments);
  HostWords out{host.applies, host.error, 0, {}};
  if (host.applies && host.error.empty()) {
    const HostWindow window =
        ResolveHostWindow(host, env_window ? env_window->c_str() : nullptr, root);
    out.window = window.window;
    out.resolve_error = window.error;
  }
  return out;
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

bool IsRootWord(std::string_view w) { return w == "-root" || w == "--root"; }
bool IsWindowIdWord(std::string_view w) { return w == "-window-id" || w == "--window-id"; }
bool IsOptionWord(std::string_view w) { return FindSettingOption(w) != nullptr; }

// The program reads its arguments joined by blanks and split at blanks and tabs.
std::vector<std::string> SplitWords(const std::vector<std::string>& arguments) {
  std::string text;
  for (std::size_t i = 0; i < arguments.size(); ++i) text += (i ? " " : "") + arguments[i];
  std::vector<std::string> words;
  std::string word;
  for (const char c : text) {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

struct ExpectedWords {
  bool applies = false;
  bool well_formed = false;  // every word in its place, a window named
  bool has_option = false;   // a setting option's value is the options' own test's business
  std::optional<uint32_t> window_id;
};

ExpectedWords ReferenceWords(const std::vector<std::string>& arguments) {
  const std::vector<std::string> words = SplitWords(arguments);
  ExpectedWords expected;
  if (words.empty()) return expected;
  const std::string& first = words.front();
  if (!IsRootWord(first) && !IsWindowIdWord(first) && !IsOptionWord(first)) return expected;
  expected.applies = true;
  bool root = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (IsRootWord(words[i])) {
      root = true;
      continue;
    }
    const bool window_word = IsWindowIdWord(words[i]);
    if (!window_word && !IsOptionWord(words[i])) return expected;
    if (i + 1 >= words.size()) return expected;
    const std::string& value = words[++i];
    if (!window_word) {
      expected.has_option = true;
      continue;
    }
    const std::optional<uint32_t> id = ReferenceId(value);
    if (!id) return expected;
    expected.window_id = id;
  }
  expected.well_formed = root || expected.window_id.has_value();
  return expected;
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
  const ExpectedWords expected = ReferenceWords(words);
  std::string shown;
  for (const auto& word : words) shown += Shown(word) + " ";
  shown +=
      env_window ? "with XSCREENSAVER_WINDOW=" + Shown(*env_window) : "without XSCREENSAVER_WINDOW";
  FUZZ_CHECK(host.applies == expected.applies, shown);
  if (!expected.applies) {
    FUZZ_CHECK(host.error.empty(), shown + ": " + Shown(host.error));
    return;
  }
  if (!expected.well_formed) {
    FUZZ_CHECK(IsOneCleanLine(host.error), shown + " gave the error " + Shown(host.error));
    return;
  }
  if (!host.error.empty()) {
    // Only a setting option's value may still be refused here.
    FUZZ_CHECK(expected.has_option, shown + " was refused: " + Shown(host.error));
    FUZZ_CHECK(IsOneCleanLine(host.error), shown + " gave the error " + Shown(host.error));
    return;
  }
  if (expected.window_id) {
    FUZZ_CHECK(host.window == *expected.window_id, shown + " gave " + std::to_string(host.window));
    return;
  }
  if (env_window == nullptr || env_window->empty()) {
    FUZZ_CHECK(host.window == kRoot, shown + " gave " + std::to_string(host.window));
    return;
  }
  const std::optional<uint32_t> env_id = ReferenceId(*env_window);
  if (env_id) {
    FUZZ_CHECK(host.resolve_error.empty() && host.window == *env_id,
               shown + " gave " + std::to_string(host.window) + " " + Shown(host.resolve_error));
  } else {
    FUZZ_CHECK(IsOneCleanLine(host.resolve_error),
               shown + " gave the error " + Shown(host.resolve_error));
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
