// The window number after /p and /a against its documented form: from the fourth character
// on, blanks around an optional sign and decimal digits, within 32 bits. Exactly those texts
// are accepted, with their value; every other text is an error of the right kind, on one line,
// naming the switch.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/line_check.h"
#include "saver/window_number.h"

namespace quorvels::fuzz {
namespace {

enum class Verdict { kNumber, kMissing, kNotDecimal, kOutOfRange };

struct Expected {
  Verdict verdict = Verdict::kNumber;
  int64_t value = 0;
};

Expected Reference(std::string_view argument) {
  std::string_view rest = argument.size() > 3 ? argument.substr(3) : std::string_view();
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!rest.empty() && blank(rest.front())) rest.remove_prefix(1);
  while (!rest.empty() && blank(rest.back())) rest.remove_suffix(1);
  if (rest.empty()) return {Verdict::kMissing};
  bool negative = false;
  if (rest.front() == '+' || rest.front() == '-') {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  if (rest.empty()) return {Verdict::kNotDecimal};
  for (const char c : rest) {
    if (c < '0' || c > '9') return {Verdict::kNotDecimal};
  }
  while (rest.size() > 1 && rest.front() == '0') rest.remove_prefix(1);
  if (rest.size() > 10) return {Verdict::kOutOfRange};
  int64_t magnitude = 0;
  for (const char c : rest) magnitude = magnitude * 10 + (c - '0');
  const int64_t value = negative ? -magnitude : magnitude;
  if (value < -2147483648LL || value > 2147483647LL) return {Verdict::kOutOfRange};
  return {Verdict::kNumber, value};
}

void Check(std::string_view argument) {
  const Expected expected = Reference(argument);
  std::optional<WindowHandle> parsed;
  std::string error;
  try {
    parsed = ParseWindowNumber(argument);
  } catch (const WindowNumberError& e) {
    error = e.what();
  }
  if (expected.verdict == Verdict::kNumber) {
    FUZZ_CHECK(parsed.has_value(), Shown(argument) + " refused: " + Shown(error));
    FUZZ_CHECK(*parsed == expected.value, Shown(argument) + " gave " + std::to_string(*parsed));
    return;
  }
  FUZZ_CHECK(!parsed.has_value(), Shown(argument) + " accepted as " + std::to_string(*parsed));
  FUZZ_CHECK(IsOneCleanLine(error), Shown(argument) + " gave the error " + Shown(error));
  FUZZ_CHECK(error.starts_with(std::string(argument.substr(0, 2)) + ": "), Shown(error));
  const char* kind = expected.verdict == Verdict::kMissing      ? "is needed"
                     : expected.verdict == Verdict::kNotDecimal ? "not a decimal number"
                                                                : "outside the 32-bit range";
  FUZZ_CHECK(error.find(kind) != std::string::npos,
             Shown(argument) + ": expected \"" + kind + "\", got " + Shown(error));
}

}  // namespace
}  // namespace quorvels::fuzz

// The first byte picks the switch, as only /p, /P, /a and /A reach the window number; the
// rest is the text that follows it on the command line.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static constexpr const char* kSwitches[] = {"/p", "/P", "/a", "/A"};
  const std::string argument = std::string(kSwitches[data[0] % 4]) +
                               std::string(reinterpret_cast<const char*>(data) + 1, size - 1);
  quorvels::fuzz::Check(argument);
  return 0;
}
