/*
 * Pins the edges of the number helpers: where ties round to, which inputs are refused, and how
 * ticks wrap. The rounding and checked functions throw std::range_error when a result does not
 * fit, while TickAdd and TickDiff wrap at 32 bits, so a deadline stays comparable with the current
 * tick across the sign change.
 */
#include "base/numbers.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace quorvels {
namespace {

TEST(RoundToInt32, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double in;
    int32_t out;
  } cases[] = {{4.5, 4},   {3.5, 4},   {2.5, 2},
               {-2.5, -2}, {-3.5, -4}, {0.49999, 0},
               {6.98, 7},  {6.4, 6},   {2147483647.4, 2147483647}};
  for (const auto& c : cases) EXPECT_EQ(RoundToInt32(c.in), c.out) << c.in;
}

TEST(RoundToInt32, OutOfRangeAndNonFiniteThrow) {
  // The range is judged after rounding: 2147483647.5 ties to the even 2147483648, one too many,
  // whereas 2147483647.4 above still fits.
  EXPECT_THROW(RoundToInt32(2147483647.5), std::range_error);
  EXPECT_THROW(RoundToInt32(-2147483649.0), std::range_error);
  EXPECT_THROW(RoundToInt32(std::numeric_limits<double>::infinity()), std::range_error);
  EXPECT_THROW(RoundToInt32(std::numeric_limits<double>::quiet_NaN()), std::range_error);
}

TEST(RoundToInt16, ChecksSixteenBits) {
  EXPECT_EQ(RoundToInt16(32767.4), 32767);
  // The tie goes to the even -32768, which just fits; 32767.5 goes to 32768, which does not.
  EXPECT_EQ(RoundToInt16(-32768.5), -32768);
  EXPECT_THROW(RoundToInt16(32767.5), std::range_error);
}

TEST(FloorToInt32, RoundsTowardNegativeInfinity) {
  EXPECT_EQ(FloorToInt32(255.999), 255);
  EXPECT_EQ(FloorToInt32(-0.5), -1);
  EXPECT_EQ(FloorToInt32(-20.0), -20);
}

TEST(TickDiff, WrapsAndReadsSigned) {
  EXPECT_EQ(TickDiff(10, 4), 6);
  EXPECT_EQ(TickDiff(4, 10), -6);
  // across the sign change and the wrap
  EXPECT_EQ(TickDiff(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()), 1);
  EXPECT_EQ(TickDiff(5, -5), 10);
  // the top bit set against a window that began at 0 reads negative
  EXPECT_LT(TickDiff(static_cast<int32_t>(0x80000010u), 0), 0);
}

TEST(TickAdd, WrapsAcrossTheSignChangeAndTheTop) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  EXPECT_EQ(TickAdd(1000, 125), 1125);
  EXPECT_EQ(TickAdd(kMax, 1), kMin);
  // 0x7FFFFF00 is 0x100 steps below the wrap to kMin, so 7500 - 0x100 steps remain after it.
  EXPECT_EQ(TickAdd(0x7FFFFF00, 7500), kMin + 7500 - 0x100);
  EXPECT_EQ(TickAdd(-1, 1), 0);
  EXPECT_EQ(TickAdd(kMin, -1), kMax);
  // A deadline is as far ahead as asked, whatever the wrap.
  for (const int32_t tick : {0, kMax - 10, kMin, -5}) {
    EXPECT_EQ(TickDiff(TickAdd(tick, 729), tick), 729) << tick;
  }
}

TEST(CheckedArithmetic, OverflowThrows) {
  EXPECT_EQ(CheckedAdd32(2147483000, 647), 2147483647);
  EXPECT_THROW(CheckedAdd32(2147483647, 1), std::range_error);
  EXPECT_EQ(CheckedMul16(96, 11), 1056);
  // 200 * 200 is 40000, above the 16-bit maximum of 32767.
  EXPECT_THROW(CheckedMul16(200, 200), std::range_error);
}

}  // namespace
}  // namespace quorvels
