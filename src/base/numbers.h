#pragma once
// Exact arithmetic helpers. The picture and the settings depend on these rules, so every
// conversion from floating point to integer in the program goes through here.
#include <cstdint>

namespace quorvels {

// Nearest integer, halves to the even neighbour; throws std::range_error when the result does
// not fit a 32-bit signed integer (or the value is not finite).
int32_t RoundToInt32(double value);

// Nearest integer, halves to the even neighbour; throws std::range_error outside 16 bits.
int16_t RoundToInt16(double value);

// Toward negative infinity; throws std::range_error outside 32 bits.
int32_t FloorToInt32(double value);

// a - b on 32-bit ticks with wrap-around, read as signed.
int32_t TickDiff(int32_t a, int32_t b);

// tick + ms on 32-bit ticks with wrap-around: a deadline wraps with the tick rather than fail
// at its sign change.
int32_t TickAdd(int32_t tick, int32_t ms);

// a + b on 32-bit signed values; throws std::range_error on overflow.
int32_t CheckedAdd32(int32_t a, int32_t b);

// a * b on 16-bit signed values; throws std::range_error on overflow.
int16_t CheckedMul16(int16_t a, int16_t b);

}  // namespace quorvels
