/*
 * Compares the quoted form of chosen strings with exact expected text, then puts every byte value
 * through the same call to check that no control character survives.
 */
#include "base/quoted_text.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvels {
namespace {

TEST(QuotedForLine, EscapesWhatWouldBreakOrHideTheLine) {
  // The nul case gives its length, 7, since a string built from the bare literal would end at the
  // nul.
  const struct {
    std::string text;
    std::string quoted;
  } cases[] = {
      {"abc", "\"abc\""},
      {"", "\"\""},
      {"/p 12 34", "\"/p 12 34\""},
      {"two\nlines", "\"two\\nlines\""},
      {"dos\r\n", "\"dos\\r\\n\""},
      {"a\tb", "\"a\\tb\""},
      {std::string("nul\0end", 7), "\"nul\\x00end\""},
      {"\x1b[31mred", "\"\\x1B[31mred\""},  // a terminal escape is shown, not obeyed
      {"\x01\x1f\x7f", "\"\\x01\\x1F\\x7F\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"C:\\dir", "\"C:\\\\dir\""},
      {"gr\xc3\xbc\xc3\x9f \xe2\x82\xac", "\"gr\xc3\xbc\xc3\x9f \xe2\x82\xac\""},  // UTF-8 kept
      {"\xff\x80", "\"\xff\x80\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QuotedForLine(c.text), c.quoted) << c.quoted;
  }
}

TEST(QuotedForLine, NoByteLeavesAControlCharacterInTheLine) {
  for (int b = 0; b < 256; ++b) {
    const std::string quoted = QuotedForLine(std::string(3, static_cast<char>(b)));
    for (const char c : quoted) {
      // Plain char may be signed: without the cast 0xFF could read as -1, pass for less than 0x20
      // and fail wrongly.
      const auto byte = static_cast<unsigned char>(c);
      EXPECT_FALSE(byte < 0x20 || byte == 0x7F) << "byte " << b << " gives " << quoted;
    }
  }
}

}  // namespace
}  // namespace quorvels
