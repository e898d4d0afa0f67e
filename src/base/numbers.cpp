/*
 * Converts doubles to integers and does integer arithmetic with a stated answer to overflow.
 * Conversions round first and check the range after, so 32767.4 fits 16 bits and 32767.5, which
 * rounds to 32768, throws. Only the tick functions wrap instead of throwing.
 */
#include "base/numbers.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace quorvels {
namespace {

double NearestEven(double value) {
  if (!std::isfinite(value)) throw std::range_error("conversion of a non-finite number");
  return std::nearbyint(value);  // default rounding mode: to nearest, ties to even
}

template <typename Int>
Int CheckedNarrow(double whole) {
  // NaN would pass both comparisons, so callers must rule it out first.
  if (whole < static_cast<double>(std::numeric_limits<Int>::min()) ||
      whole > static_cast<double>(std::numeric_limits<Int>::max())) {
    throw std::range_error("overflow");
  }
  return static_cast<Int>(whole);
}

}  // namespace

int32_t RoundToInt32(double value) { return CheckedNarrow<int32_t>(NearestEven(value)); }

int16_t RoundToInt16(double value) { return CheckedNarrow<int16_t>(NearestEven(value)); }

int32_t FloorToInt32(double value) {
  if (!std::isfinite(value)) throw std::range_error("conversion of a non-finite number");
  return CheckedNarrow<int32_t>(std::floor(value));
}

int32_t TickDiff(int32_t a, int32_t b) {
  // Unsigned arithmetic wraps where signed overflow would be undefined: -2147483648 minus
  // 2147483647 gives 1.
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

int32_t TickAdd(int32_t tick, int32_t ms) {
  return static_cast<int32_t>(static_cast<uint32_t>(tick) + static_cast<uint32_t>(ms));
}

int32_t CheckedAdd32(int32_t a, int32_t b) {
  int32_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) throw std::range_error("overflow");
  return sum;
}

int16_t CheckedMul16(int16_t a, int16_t b) {
  // The product is at most 2^30 in size, so the double holds it exactly.
  return CheckedNarrow<int16_t>(static_cast<double>(a) * static_cast<double>(b));
}

}  // namespace quorvels
