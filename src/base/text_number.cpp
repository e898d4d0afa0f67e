#include "base/text_number.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "base/numbers.h"

namespace quorvels {
namespace {

bool IsIgnored(char c) { return c == ' ' || c == '\t' || c == '\n'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int DigitValue(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9') {
    v = c - '0';
  } else if (c >= 'a' && c <= 'f') {
    v = c - 'a' + 10;
  } else if (c >= 'A' && c <= 'F') {
    v = c - 'A' + 10;
  }
  return v >= 0 && v < base ? v : -1;
}

double RadixNumber(std::string_view digits, int base) {
  double value = 0.0;
  for (char c : digits) {
    const int d = DigitValue(c, base);
    if (d < 0) break;
    value = value * base + d;  // exact up to 2^53, far beyond any range a caller accepts
  }
  return value;
}

// Sign, mantissa and exponent of the leading decimal number, rebuilt for from_chars (which
// never looks at the locale).
double DecimalNumber(std::string_view s) {
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  std::string number;
  int int_digits = 0;        // significant digits before the point
  int leading_fraction = 0;  // zeros after the point before the first significant digit
  bool significant = false;
  for (; i < s.size() && IsDigit(s[i]); ++i) {
    if (s[i] != '0') significant = true;
    if (significant) {
      number += s[i];
      ++int_digits;
    }
  }
  if (i < s.size() && s[i] == '.') {
    number += '.';
    for (++i; i < s.size() && IsDigit(s[i]); ++i) {
      if (s[i] != '0') significant = true;
      if (!significant) ++leading_fraction;
      number += s[i];
    }
  }
  if (!significant) return 0.0;
  long long exponent = 0;  // NOLINT(google-runtime-int): what the exponent text can hold
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    bool exp_negative = false;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
      exp_negative = s[j] == '-';
      ++j;
    }
    if (j < s.size() && IsDigit(s[j])) {
      for (; j < s.size() && IsDigit(s[j]); ++j) {
        // Saturate: beyond this, every mantissa overflows or underflows anyway.
        if (exponent < 100000000) exponent = exponent * 10 + (s[j] - '0');
      }
      if (exp_negative) exponent = -exponent;
      number += 'e';
      number += std::to_string(exponent);
    }
  }
  double value = 0.0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error == std::errc::result_out_of_range) {
    // Decimal magnitude of the first significant digit decides overflow against underflow.
    const long long magnitude =  // NOLINT(google-runtime-int)
        exponent + (int_digits > 0 ? int_digits - 1 : -leading_fraction - 1);
    value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -value : value;
}

}  // namespace

double TextToNumber(std::string_view text) {
  std::string s;
  s.reserve(text.size());
  for (char c : text) {
    if (!IsIgnored(c)) s += c;
  }
  if (s.size() >= 2 && s[0] == '&') {
    if (s[1] == 'H' || s[1] == 'h') return RadixNumber(std::string_view(s).substr(2), 16);
    if (s[1] == 'O' || s[1] == 'o') return RadixNumber(std::string_view(s).substr(2), 8);
    return 0.0;
  }
  return DecimalNumber(s);
}

std::optional<int32_t> TextToInt32(std::string_view text) {
  try {
    return RoundToInt32(TextToNumber(text));
  } catch (const std::range_error&) {
    return std::nullopt;
  }
}

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    if ((lead & 0xE0) == 0xC0) {
      length = 2;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
    }
    // A sequence cut short, or with a byte that does not continue it, counts byte by byte.
    for (std::size_t k = 1; k < length; ++k) {
      if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
        length = 1;
        break;
      }
    }
    i += length;
    ++count;
  }
  return count;
}

}  // namespace quorvels
