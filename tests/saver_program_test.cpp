// The saver's three switches run through the program's start-up to their ends, on the
// headless backend: exit status, stderr and the windows left behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "saver_fixture.h"
#include "startup/main_dispatch.h"
#include "startup/program.h"

namespace quorvels {
namespace {

using ::testing::MatchesRegex;
using testing::SaverProcess;

TEST(SaverProgram, EachSwitchRunsToItsEnd) {
  const struct {
    const char* text;
    int status;
    const char* err;  // a regular expression for the whole of stderr
  } cases[] = {
      {"/s", 0, ""},
      {"/p 4096", 0, ""},
      {"/p:31337", 0, "quorvels: /p: window 31337 does not exist; no preview drawn\n"},
      {"/a 4096", 0, ""},
      {"/p abc", 1, "quorvels: /p: the window number is not a decimal number: \"abc\"\n"},
      {"/P 4294967296", 1, "quorvels: /P: the window number is outside the 32-bit range: .*\n"},
      {"/a", 1, "quorvels: /a: a window number is needed .*\n"},
      // The text is quoted with its control bytes escaped: still one line.
      {"/p 1\n2", 1, "quorvels: /p: the window number is not a decimal number: \"1\\\\n2\"\n"},
      {"/p \x1b[2J", 1,
       "quorvels: /p: the window number is not a decimal number: \"\\\\x1B\\[2J\"\n"},
      {"/a\t", 1, "quorvels: /a: a window number is needed .* got \"/a\\\\t\"\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SaverProcess p(c.text);
    // The host's preview window, which the host destroys after a while.
    const WindowHandle host =
        p.sim.desktop.AddForeignWindow("preview area", {0, 0, 152, 112}, {0, 0, 152, 112});
    ASSERT_EQ(host, 4096);
    p.At(5000, [&] { p.sim.desktop.DestroyWindow(host); });
    p.sim.desktop.ScheduleInput(6000, {sim::SimInput::Kind::kMouseDown, 1, 0});
    std::ostringstream err;
    EXPECT_EQ(RunApp(p.app, ProgramModes(), err), c.status);
    EXPECT_THAT(err.str(), MatchesRegex(c.err));
    EXPECT_EQ(p.app.forms.Count(), 0u);
    EXPECT_FALSE(p.OwnWindowsLeft());
    if (c.status != 0) {
      EXPECT_EQ(p.CountCalls("CreateWindow"), 0);
    }
  }
}

// A host word named the window: the message names it as the user wrote it.
TEST(SaverProgram, AMissingHostWindowIsNamedAsTheHostWordGaveIt) {
  SaverProcess p("/p 74565");
  p.app.host_switch_text = "-window-id 0x12345";
  p.app.host_window_text = "0x12345";
  std::ostringstream err;
  EXPECT_EQ(RunApp(p.app, ProgramModes(), err), 0);
  EXPECT_EQ(err.str(),
            "quorvels: -window-id 0x12345: window 0x12345 does not exist; no preview drawn\n");
  EXPECT_FALSE(p.OwnWindowsLeft());
}

}  // namespace
}  // namespace quorvels
