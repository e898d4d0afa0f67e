/*
 * Checks two number readers and a character counter against literal inputs: one turns the number
 * at the start of a text into a double, one rounds it to an int32_t or gives no value, and the
 * last counts code points in UTF-8. The tables stream each input text into the assertion, so a
 * failure names its row. The tests share no state and can run in any order.
 */
#include "base/text_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace quorvels {
namespace {

struct NumberCase {
  std::string text;
  double number;
};

TEST(TextToNumber, ReadsTheLeadingNumber) {
  const NumberCase cases[] = {
      {"", 0.0},
      {"x", 0.0},
      {"x5", 0.0},
      {"7", 7.0},
      {"05", 5.0},
      {"12abc", 12.0},
      {"-3", -3.0},
      {"+3", 3.0},
      {"--3", 0.0},
      {"-", 0.0},
      {"4.5", 4.5},
      {".5", 0.5},
      {"5.", 5.0},
      {"1.2.3", 1.2},
      {"0.000125", 0.000125},
      {"1e3", 1000.0},
      {"2E+2", 200.0},
      {"25E-1", 2.5},
      {"1E005", 100000.0},
      {"3E", 3.0},  // an exponent mark without digits is not part of the number
      {"3E+", 3.0},
      {"E5", 0.0},
      {"9E9", 9e9},
      {"1,5", 1.0},  // a comma never separates decimals
      // blanks, tabs and line feeds vanish wherever they stand
      {" 1 2 ", 12.0},
      {"\t-\n4", -4.0},
      {"1 e 2", 100.0},
      {"\r5", 0.0},  // a carriage return is not among them
      // hexadecimal and octal prefixes
      {"&H1F", 31.0},
      {"&hff", 255.0},
      {"&HfG1", 15.0},
      {"&O17", 15.0},
      {"&o8", 0.0},
      {"& H 1 0", 16.0},
      {"&H", 0.0},
      {"&", 0.0},
      {"&12", 0.0},
      {"-&H10", 0.0},
  };
  // EXPECT_DOUBLE_EQ allows a difference of up to 4 ULPs, so rows with fractions do not hang on
  // the last bit.
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(TextToNumber(c.text), c.number) << c.text;
}

TEST(TextToNumber, MagnitudesBeyondDoubleRange) {
  EXPECT_EQ(TextToNumber("1E999"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(TextToNumber("-1E999"), -std::numeric_limits<double>::infinity());
  // The exponent alone is past what a double holds, but the digits bring the value back to 1e305,
  // so the range has to be judged on the whole number.
  EXPECT_EQ(TextToNumber("0.0001E309"), 1e305);
  EXPECT_EQ(TextToNumber("1E-999"), 0.0);
  // This exponent does not fit a signed 64-bit integer either, and must still end as infinity
  // rather than wrap.
  EXPECT_EQ(TextToNumber("1E99999999999999999999"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(TextToNumber(std::string(400, '9')), std::numeric_limits<double>::infinity());
}

// The range applies after rounding: 2147483647.5 would become 2147483648, one too many. &HFFFFFFFF
// counts as 4294967295 and is refused, not wrapped to -1. Text without a number still gives 0, not
// an empty result.
TEST(TextToInt32, RoundsHalvesToEvenAndRejectsWhatDoesNotFit) {
  struct Case {
    std::string text;
    std::optional<int32_t> value;
  } cases[] = {
      {"4.5", 4},
      {"3.5", 4},
      {"2.5", 2},
      {"-2.5", -2},
      {"6.51", 7},
      {"abc", 0},
      {"2147483647", 2147483647},
      {"2147483647.5", std::nullopt},
      {"-2147483648", -2147483647 - 1},
      {"-2147483648.6", std::nullopt},
      {"9E9", std::nullopt},
      {"1E999", std::nullopt},
      {"&HFFFFFFFF", std::nullopt},
      {"&H7FFFFFFF", 2147483647},
  };
  for (const auto& c : cases) EXPECT_EQ(TextToInt32(c.text), c.value) << c.text;
}

TEST(CharacterCount, CountsCodePoints) {
  EXPECT_EQ(CharacterCount(""), 0u);
  EXPECT_EQ(CharacterCount("12"), 2u);
  EXPECT_EQ(CharacterCount("\xC3\xA9"), 1u);          // é
  EXPECT_EQ(CharacterCount("1\xE2\x82\xAC"), 2u);     // 1€
  EXPECT_EQ(CharacterCount("\xF0\x9F\x98\x80"), 1u);  // an emoji
  EXPECT_EQ(CharacterCount("\xC3"), 1u);              // cut short
  // The literal is split because a hex escape takes every hex digit after it, so an adjoining 5
  // would become part of \x82.
  EXPECT_EQ(CharacterCount("\xE2\x82"
                           "5"),
            3u);                              // broken sequence: byte by byte
  EXPECT_EQ(CharacterCount("\x80\x80"), 2u);  // stray continuation bytes
}

}  // namespace
}  // namespace quorvels
