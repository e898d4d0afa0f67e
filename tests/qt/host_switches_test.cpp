/*
 * Checks how command-line switches and an environment value decide which window to draw on.
 * ParseWindowId is tested alone, then FindHostWindow through a helper that supplies a fixed root
 * id. The results are judged by three fields: the window, whether one was requested, and an error
 * text.
 */
#include "platform/qt/host_switches.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorvels::qt {
namespace {

TEST(ParseWindowId, DecimalOrHexadecimalAndNothingElse) {
  // 536870911 is 0x1FFFFFFF, the largest accepted id; 0x20000000 is one more and gives nullopt.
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

// Differs from the other ids used here, so getting it back proves the fallback to the root.
constexpr uint32_t kRoot = 0x50d;

// A null env stands for an unset variable; with -root, unset and empty both lead to kRoot.
HostWindow Find(std::vector<const char*> arguments, const char* env = nullptr) {
  return FindHostWindow(arguments, env, kRoot);
}

TEST(FindHostWindow, RootDrawsOnTheDaemonsWindowWhenItNamesOne) {
  EXPECT_EQ(Find({"-root"}, "0x600001").window, 0x600001u);
  EXPECT_EQ(Find({"-root"}, "6291457").window, 6291457u);
  EXPECT_EQ(Find({"-root"}).window, kRoot);
  EXPECT_EQ(Find({"-root"}, "").window, kRoot);
  // A malformed value is reported, not replaced by the root.
  const HostWindow bad = Find({"-root"}, "window");
  EXPECT_TRUE(bad.requested);
  EXPECT_NE(bad.error.find("XSCREENSAVER_WINDOW"), std::string::npos);
}

TEST(FindHostWindow, WindowIdNamesTheWindow) {
  const HostWindow host = Find({"-window-id", "0x400001"}, "0x600001");
  EXPECT_TRUE(host.requested);
  EXPECT_TRUE(host.error.empty());
  EXPECT_EQ(host.window, 0x400001u);  // the switch wins over the environment
  EXPECT_FALSE(Find({"-window-id"}).error.empty());
  EXPECT_FALSE(Find({"-window-id", "0"}).error.empty());
}

TEST(FindHostWindow, ABadIdIsQuotedOnOneLine) {
  EXPECT_EQ(Find({"-window-id", "12\nab"}).error, "-window-id: not a window id: \"12\\nab\"");
  EXPECT_EQ(Find({"-root"}, "0x1\r\n").error,
            "XSCREENSAVER_WINDOW is not a window id: \"0x1\\r\\n\"");
}

TEST(FindHostWindow, TheWindowsSwitchesAreLeftAlone) {
  // Without -root or -window-id, the environment value alone requests nothing.
  for (const auto& arguments : {std::vector<const char*>{"/p", "123"},
                                std::vector<const char*>{"/s"}, std::vector<const char*>{}}) {
    const HostWindow host = Find(arguments, "0x600001");
    EXPECT_FALSE(host.requested);
    EXPECT_TRUE(host.error.empty());
  }
}

}  // namespace
}  // namespace quorvels::qt
