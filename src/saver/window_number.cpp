/*
 * Turns the text after a two-character switch and one separator into a window handle, or throws
 * WindowNumberError. Blanks are trimmed, the sign is taken off and the digits are checked before
 * conversion and the range test, so each kind of failure has its own message.
 */
#include "saver/window_number.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

#include "base/quoted_text.h"

namespace quorvels {
namespace {

constexpr std::size_t kNumberStart = 3;  // after the switch and one separator
constexpr std::string_view kBlanks = " \t";

[[noreturn]] void Fail(std::string_view argument_text, std::string_view text,
                       std::string_view why) {
  const std::string_view switch_text = argument_text.substr(0, 2);
  throw WindowNumberError(std::string(switch_text) + ": " + std::string(why) + " " +
                          QuotedForLine(text));
}

}  // namespace

WindowHandle ParseWindowNumber(std::string_view argument_text) {
  // The size is tested first because substr throws std::out_of_range when its start lies past the
  // end; a bare "/p" instead gives an empty rest and the error below.
  const std::string_view rest =
      argument_text.size() > kNumberStart ? argument_text.substr(kNumberStart) : "";
  const std::size_t first = rest.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) {
    throw WindowNumberError(std::string(argument_text.substr(0, 2)) +
                            ": a window number is needed from the fourth character on, "
                            "got " +
                            QuotedForLine(argument_text));
  }
  const std::string_view number = rest.substr(first, rest.find_last_not_of(kBlanks) - first + 1);
  // from_chars takes no plus sign; the number is decimal digits with an optional sign.
  std::string_view digits = number;
  bool negative = false;
  if (digits.front() == '+' || digits.front() == '-') {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  // A second sign, as in "--5", is refused here; from_chars would accept the remaining minus.
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
    Fail(argument_text, number, "the window number is not a decimal number:");
  }
  int64_t magnitude = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
  // The 64-bit magnitude lets "-2147483648" through, while the same digits without the minus
  // exceed INT32_MAX and fail.
  const int64_t value = negative ? -magnitude : magnitude;
  if (error != std::errc() || end != digits.data() + digits.size() || value < INT32_MIN ||
      value > INT32_MAX) {
    Fail(argument_text, number, "the window number is outside the 32-bit range:");
  }
  return static_cast<WindowHandle>(value);
}

}  // namespace quorvels
