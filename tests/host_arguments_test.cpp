// The command line as X11 screen-saver hosts write it: host words, setting options, where they
// count, and the window they name.
#include "startup/host_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvels {
namespace {

using Words = std::vector<const char*>;

// The parameter type lets a test pass a braced list, as in Parse({"-root"}). The words are string
// literals, so they outlive the temporary vector.
HostArguments Parse(const Words& words) { return ParseHostArguments(words); }

TEST(ParseWindowId, DecimalOrHexadecimalAndNothingElse) {
  // The limit is tested from both sides: 536870911 is 2^29 - 1, the highest id accepted, and
  // 0x20000000 is 2^29, the first one refused. Zero is refused although it is a number, since X
  // uses it for no window. A valid start is not enough either: 12abc does not read as 12.
  const std::pair<const char*, std::optional<uint32_t>> cases[] = {
      {"123", 123u},
      {"0x1a", 26u},
      {"0X1A", 26u},
      {"0x400007", 0x400007u},
      {"536870911", 0x1FFFFFFFu},
      {"0", std::nullopt},
      {"", std::nullopt},
      {"0x", std::nullopt},
      {"12abc", std::nullopt},
      {"-5", std::nullopt},
      {" 12", std::nullopt},
      {"0x20000000", std::nullopt},  // beyond the 29 bits of an X id
      {"99999999999", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(ParseWindowId(text), expected) << '"' << text << '"';
  }
}

TEST(ParseHostArguments, HostWordsInEitherFormAndAnyOrder) {
  // The rows fill these fields by position, so a new field must be added to each row in the same
  // place. window_id_word is the switch and its value as typed, one dash or two, and empty when no
  // id was given.
  const struct {
    Words words;
    bool root;
    std::optional<uint32_t> window_id;
    const char* window_id_word;
    std::optional<int16_t> speed;
    std::optional<int16_t> min_size;
  } cases[] = {
      {{"--root"}, true, std::nullopt, "", std::nullopt, std::nullopt},
      {{"-root"}, true, std::nullopt, "", std::nullopt, std::nullopt},
      {{"--window-id", "0x400001"},
       false,
       0x400001u,
       "--window-id 0x400001",
       std::nullopt,
       std::nullopt},
      {{"-window-id", "123"}, false, 123u, "-window-id 123", std::nullopt, std::nullopt},
      // As the settings program writes a preview's command: both words, the id wins later.
      {{"--root", "--window-id", "0x10"},
       true,
       0x10u,
       "--window-id 0x10",
       std::nullopt,
       std::nullopt},
      {{"--window-id", "0x10", "-root"},
       true,
       0x10u,
       "--window-id 0x10",
       std::nullopt,
       std::nullopt},
      // A repeated word takes the last.
      {{"--window-id", "1", "-window-id", "2"},
       false,
       2u,
       "-window-id 2",
       std::nullopt,
       std::nullopt},
      {{"--speed", "3", "--root", "-speed", "7"}, true, std::nullopt, "", 7, std::nullopt},
      {{"--speed", "9", "--min-size", "4", "--root"}, true, std::nullopt, "", 9, 4},
      {{"-min-size", "4", "-root", "-speed", "9"}, true, std::nullopt, "", 9, 4},
      // Words are read from the argument text, so blanks inside one argument separate too.
      {{" ", "--root --speed 2"}, true, std::nullopt, "", 2, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.words));
    const HostArguments host = Parse(c.words);
    EXPECT_TRUE(host.applies);
    EXPECT_EQ(host.error, "");
    EXPECT_EQ(host.root, c.root);
    EXPECT_EQ(host.window_id, c.window_id);
    EXPECT_EQ(host.window_id_word, c.window_id_word);
    // An expected nullopt means that the words did not set the option, so a default filled in by
    // the parser would fail the case.
    EXPECT_EQ(host.overrides.Speed, c.speed);
    EXPECT_EQ(host.overrides.MinSize, c.min_size);
  }
}

// The first word decides. Here -fps comes first and the whole line is left alone, --root included;
// in the usage errors below the same -fps follows --root and is reported.
TEST(ParseHostArguments, CountOnlyWhereTheArgumentTextBeginsWithThem) {
  // After a Windows switch the rest is that switch's; a first word that is none of ours is
  // an unknown switch, which ends the program silently.
  for (const Words& words :
       {Words{}, Words{"/s", "-root"}, Words{"/c", "--root"}, Words{"/x", "-root"},
        Words{"/p", "123", "--window-id", "5"}, Words{"-s"}, Words{"-fps", "--root"}, Words{"root"},
        Words{"--sped", "9", "--root"}}) {
    SCOPED_TRACE(::testing::PrintToString(words));
    const HostArguments host = Parse(words);
    // Not applying goes with an empty error, which tells these lines apart from host lines that
    // were recognised but are wrong.
    EXPECT_FALSE(host.applies);
    EXPECT_EQ(host.error, "");
  }
}

TEST(ParseHostArguments, UsageErrorsNameTheWordAsGiven) {
  // Each error names the word with the dashes it was typed with, and quotes and escapes it when it
  // holds a line break. The reason depends on the value: for --speed, "1\n2" is not a whole
  // number, while 12 is one but lies above 9. The last case is about two options together, so it
  // can only be judged once both are known.
  const std::pair<Words, const char*> cases[] = {
      {{"--root", "-fps"}, "-fps: unknown option (see --help)"},
      // A typed word with a line feed stays on the one line, quoted.
      {{"--root", "-f\nps"}, "\"-f\\nps\": unknown option (see --help)"},
      {{"--root", "--speed", "1\n2"}, "\"--speed 1\\n2\": not a whole number (1 to 9)"},
      {{"-window-id", "0x1\r"},
       "\"-window-id 0x1\\r\": not a window id (decimal, or hexadecimal after 0x)"},
      {{"--root", "/s"}, "/s: unknown option (see --help)"},
      {{"--window-id"}, "--window-id needs a window id"},
      {{"-window-id", "12abc"},
       "-window-id 12abc: not a window id (decimal, or hexadecimal "
       "after 0x)"},
      {{"--window-id", "0"}, "--window-id 0: not a window id (decimal, or hexadecimal after 0x)"},
      {{"--root", "--speed"}, "--speed needs a value"},
      {{"--root", "--speed", "12"}, "--speed 12: out of range (1 to 9)"},
      {{"-clear-freq", "many", "-root"}, "-clear-freq many: not a whole number (0 to 5)"},
      {{"--speed", "9"}, "the setting options need --root or --window-id ID"},
      {{"--root", "--min-size", "100", "--max-size", "50"},
       "--min-size 100 is above --max-size 50"},
  };
  for (const auto& [words, error] : cases) {
    SCOPED_TRACE(::testing::PrintToString(words));
    const HostArguments host = Parse(words);
    // A wrong host line still applies; the error is what marks it as unusable.
    EXPECT_TRUE(host.applies);
    EXPECT_EQ(host.error, error);
  }
}

// This differs from the other ids used below, so the window in a result shows which source it came
// from.
constexpr uint32_t kRoot = 0x50d;

TEST(ResolveHostWindow, TheWindowIdWinsThenTheHostsWindowThenTheRoot) {
  const HostArguments both = Parse({"--root", "--window-id", "0x400001"});
  // The second argument is the text of XSCREENSAVER_WINDOW. It is a valid id here and still loses
  // to --window-id.
  const HostWindow by_id = ResolveHostWindow(both, "0x600001", kRoot);
  EXPECT_EQ(by_id.window, 0x400001u);
  // switch_text holds the switch with its value, window_text the value alone, both as typed.
  EXPECT_EQ(by_id.switch_text, "--window-id 0x400001");
  EXPECT_EQ(by_id.window_text, "0x400001");

  const HostArguments root = Parse({"-root"});
  EXPECT_EQ(ResolveHostWindow(root, "0x600001", kRoot).window, 0x600001u);
  // 6291457 is 0x600001 in decimal, so the host's window may be written in either form.
  EXPECT_EQ(ResolveHostWindow(root, "6291457", kRoot).window, 6291457u);
  // The switch reported is still -root as typed, though the window came from the host's text.
  EXPECT_EQ(ResolveHostWindow(root, "6291457", kRoot).switch_text, "-root");
  // Null and empty text both count as no host window, and the root window is used.
  EXPECT_EQ(ResolveHostWindow(root, nullptr, kRoot).window, kRoot);
  EXPECT_EQ(ResolveHostWindow(root, "", kRoot).window, kRoot);
  // Text that is there but is no id gives an error instead of falling back to the root window.
  const HostWindow bad = ResolveHostWindow(root, "window", kRoot);
  EXPECT_EQ(bad.error, "XSCREENSAVER_WINDOW is not a window id: window");
}

}  // namespace
}  // namespace quorvels
