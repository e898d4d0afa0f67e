/*
 * Checks the store's text format at two levels: single name=text lines, and a whole file edited in
 * place. Encoding is tested together with parsing, so each encoded line must give back the name
 * and text it came from. The file test runs one StoreText through parse, lookup, set and remove in
 * sequence, so each expectation depends on the edits before it.
 */
#include "platform/store/store_text.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvels {
namespace {

using namespace std::string_literals;

// The first unescaped equals sign ends the name, so a=b with text c=d becomes a\=b=c=d: the text's
// own sign can stay bare.
TEST(EncodeStoreLine, EscapesOnlyWhatWouldNotReadBack) {
  struct Case {
    std::string name;
    std::string text;
    std::string line;
  } cases[] = {
      {"Speed", "5", "Speed=5"},
      {"Scheme", "Soft and Slow", "Scheme=Soft and Slow"},
      {"a=b", "c=d", "a\\=b=c=d"},
      {";x", ";y", "\\;x=;y"},
      {"#x", "#y", "\\#x=#y"},
      {"[x]", "[y]", "\\[x]=[y]"},
      {" n ", " t ", "\\sn\\s=\\st\\s"},
      {"n", "back\\slash", "n=back\\\\slash"},
      {"n", "a\nb\rc\td", "n=a\\nb\\rc\\td"},
      {"n", "nul\0"s, "n=nul\\0"},
      {"n", "\x01\x7f", "n=\\x01\\x7F"},
      {"n", "gr\xC3\xBC\xC3\x9F", "n=gr\xC3\xBC\xC3\x9F"},
      {"", "", "="},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeStoreLine(c.name, c.text), c.line) << c.line;
    const auto parsed = ParseStoreLine(c.line);
    ASSERT_TRUE(parsed) << c.line;
    EXPECT_EQ(parsed->name, c.name);
    EXPECT_EQ(parsed->text, c.text);
  }
}

// Blanks are trimmed before escapes are decoded, which is how \s7\s between plain spaces keeps its
// two inner spaces.
TEST(ParseStoreLine, ReadsHandEditedLines) {
  struct Case {
    std::string line;
    std::string name;
    std::string text;
  } cases[] = {
      {"  Speed = 7  ", "Speed", "7"},
      {"\tSpeed\t=\t7\t", "Speed", "7"},
      {"Speed=7\r", "Speed", "7"},  // written with CR LF line ends
      {"Scheme=a ; b # c", "Scheme", "a ; b # c"},
      {"Scheme= \\s7\\s ", "Scheme", " 7 "},
      {"Name=\\q\\=\\[", "Name", "q=["},
      {"Name=\\x4a\\x4B", "Name", "JK"},
  };
  for (const auto& c : cases) {
    const auto parsed = ParseStoreLine(c.line);
    ASSERT_TRUE(parsed) << c.line;
    EXPECT_EQ(parsed->name, c.name) << c.line;
    EXPECT_EQ(parsed->text, c.text) << c.line;
  }
}

TEST(ParseStoreLine, RejectsCommentsAndDamage) {
  // The s suffix keeps the embedded NUL in the string; without it "Name=5\0" would shrink to a
  // valid line. The last entry is five bytes over the limit.
  const std::string lines[] = {
      "",
      "   ",
      "; a comment",
      "  # another",
      "no equals sign",
      "escaped \\= only",
      "Name=ends in a lone backslash\\",
      "Name=\\x4",
      "Name=\\xZZ",
      "Na\0me=5"s,
      "Name=5\0"s,
      "Name=" + std::string(kMaxStoreLineBytes, 'x'),
  };
  for (const auto& line : lines) {
    EXPECT_FALSE(ParseStoreLine(line)) << line.substr(0, 40);
  }
}

TEST(StoreText, KeepsEveryLineItDoesNotChange) {
  const std::string file =
      "; my settings\n"
      "garbage\n"
      "Speed=5\n"
      "\n"
      "Bad=\\x\n"
      "speed=shadowed duplicate\n"
      "Scheme=Sampler";  // no final line feed
  StoreText text = StoreText::Parse(file);
  EXPECT_EQ(text.Serialise(), file + "\n");
  ASSERT_NE(text.Find("SPEED"), nullptr);
  EXPECT_EQ(text.Find("SPEED")->text, "5");
  // Speed and Scheme count; the unparsable lines and the shadowed duplicate do not.
  EXPECT_EQ(text.Values().size(), 2u);

  EXPECT_FALSE(text.Set("Speed", "5"));
  // The name matches in any case, and the line keeps the file's spelling, Speed.
  EXPECT_TRUE(text.Set("SPEED", "6"));
  EXPECT_TRUE(text.Set("New", "x"));
  EXPECT_EQ(text.Serialise(),
            "; my settings\ngarbage\nSpeed=6\n\nBad=\\x\nspeed=shadowed duplicate\n"
            "Scheme=Sampler\nNew=x\n");
  // Removing drops the shadowed duplicate too, so it cannot come back to life.
  EXPECT_TRUE(text.Remove("speed"));
  EXPECT_EQ(text.Find("Speed"), nullptr);
  EXPECT_EQ(text.Serialise(), "; my settings\ngarbage\n\nBad=\\x\nScheme=Sampler\nNew=x\n");
  EXPECT_FALSE(text.Remove("speed"));
}

}  // namespace
}  // namespace quorvels
