#pragma once
// An independent model of how settings texts read as numbers, written from the documented
// rules rather than from the reader: blanks, tabs and line feeds anywhere are dropped; then
// the text begins with &H or &O and hexadecimal or octal digits, or with an optional sign,
// digits, a point and digits, and an optional exponent (E or e, optional sign, digits); no
// number at its start reads as 0. The decimal value is the correctly rounded double (the C
// library's strtod in the "C" locale); the whole number is the nearest one, halves to even,
// and must fit 32 bits.
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace quorvels::fuzz {

struct ReferenceNumber {
  double value = 0.0;
  // False when the model knows only a lower bound: `value` is then at most the true value
  // (radix numbers of 14 hexadecimal or 18 octal digits and more, at least 2^51, where the
  // model stops counting).
  bool exact = true;
};

inline bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

inline int RadixDigit(char c, int base) {
  int v = 99;
  if (c >= '0' && c <= '9') v = c - '0';
  if (c >= 'a' && c <= 'z') v = c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') v = c - 'A' + 10;
  return v < base ? v : -1;
}

inline ReferenceNumber ReferenceRadix(std::string_view digits, int base, int exact_digits) {
  std::size_t i = 0;
  while (i < digits.size() && digits[i] == '0') ++i;  // leading zeros add nothing
  uint64_t value = 0;
  int counted = 0;
  for (; i < digits.size() && RadixDigit(digits[i], base) >= 0; ++i) {
    // One digit more than exact_digits: at least base^exact_digits.
    if (counted == exact_digits) return {std::pow(static_cast<double>(base), exact_digits), false};
    value =
        value * static_cast<uint64_t>(base) + static_cast<uint64_t>(RadixDigit(digits[i], base));
    ++counted;
  }
  return {static_cast<double>(value), true};
}

inline ReferenceNumber ReferenceTextNumber(std::string_view text) {
  std::string s;
  for (const char c : text) {
    if (c != ' ' && c != '\t' && c != '\n') s += c;
  }
  if (s.size() >= 2 && s[0] == '&') {
    // Up to 13 hexadecimal or 17 octal digits the value is below 2^52: exact in a double.
    if (s[1] == 'H' || s[1] == 'h') return ReferenceRadix(std::string_view(s).substr(2), 16, 13);
    if (s[1] == 'O' || s[1] == 'o') return ReferenceRadix(std::string_view(s).substr(2), 8, 17);
    return {};
  }
  std::size_t i = 0;
  std::string number;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) number += s[i++];
  std::size_t digits = 0;
  for (; i < s.size() && IsDecimalDigit(s[i]); ++i, ++digits) number += s[i];
  if (i < s.size() && s[i] == '.') {
    number += s[i++];
    for (; i < s.size() && IsDecimalDigit(s[i]); ++i, ++digits) number += s[i];
  }
  if (digits == 0) return {};
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponent += s[j++];
    if (j < s.size() && IsDecimalDigit(s[j])) {
      for (; j < s.size() && IsDecimalDigit(s[j]); ++j) exponent += s[j];
      number += exponent;
    }
  }
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(number.c_str(), &end);
  return {value, true};
}

// Nearest whole number, halves to the even one; nullopt outside 32 bits or not finite.
inline std::optional<int32_t> ReferenceRound(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const double below = std::floor(value);
  const double fraction = value - below;  // exact for every double
  double whole = below;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)) whole = below + 1.0;
  if (whole < -2147483648.0 || whole > 2147483647.0) return std::nullopt;
  return static_cast<int32_t>(whole);
}

}  // namespace quorvels::fuzz
