// The preview mode (/p) and the password change (/a): the host's window number, the picture
// box put into the host's window, and the ends of both modes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "saver/quorvels_preview.h"
#include "saver/saver_modes.h"
#include "saver/window_number.h"
#include "saver_fixture.h"

namespace quorvels {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::SaverProcess;

// The parser drops the first three characters whatever they are, then strips spaces and tabs
// around the rest. That is why "/pX123" still gives 123 while "/p123" loses its first digit to the
// separator position and gives 23. A leading zero does not switch to octal, and both ends of the
// signed 32-bit range are accepted.
TEST(WindowNumber, ReadsTheDecimalNumberFromTheFourthCharacterOn) {
  const struct {
    const char* text;
    WindowHandle number;
  } cases[] = {
      {"/p 123", 123},
      {"/p:123", 123},
      {"/P:123", 123},
      {"/pX123", 123},
      {"/p123", 23},
      {"/p   123", 123},
      {"/p 123   ", 123},
      {"/p\t123\t", 123},
      {"/p 0123", 123},
      {"/p -5", -5},
      {"/p +7", 7},
      {"/p 0", 0},
      {"/p 2147483647", 2147483647},
      {"/p -2147483648", INT32_MIN},
      {"/a 4660", 4660},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseWindowNumber(c.text), c.number);
  }
}

// When nothing but blanks follows the switch, the message quotes the whole text. Otherwise it
// quotes just the trimmed remainder, so "/p 12x" is reported as "12x". The number must fill that
// remainder: a trailing letter, an inner space or a second sign is an error, and so is a value one
// past either end of the range.
TEST(WindowNumber, BadTextsNameTheSwitchAndTheText) {
  const struct {
    const char* text;
    const char* named;  // what the message quotes
  } cases[] = {
      {"/p", "\"/p\""},
      {"/p ", "\"/p \""},
      {"/p:", "\"/p:\""},
      {"/p    ", "\"/p    \""},
      {"/p abc", "\"abc\""},
      {"/p 12x", "\"12x\""},
      {"/p 1 2", "\"1 2\""},
      {"/p 1.5", "\"1.5\""},
      {"/p 0x10", "\"0x10\""},
      {"/p -", "\"-\""},
      {"/p +-3", "\"+-3\""},
      {"/a 2147483648", "\"2147483648\""},
      {"/a -2147483649", "\"-2147483649\""},
      {"/p 99999999999999999999999", "\"99999999999999999999999\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ParseWindowNumber(c.text);
      ADD_FAILURE() << "no error";
    } catch (const WindowNumberError& error) {
      const std::string message = error.what();
      // The prefix is the switch as the text gave it, so "/a 2147483648" must produce a message
      // that starts with "/a:".
      EXPECT_EQ(message.substr(0, 3), std::string(c.text).substr(0, 2) + ":");
      EXPECT_THAT(message, HasSubstr(c.named));
      EXPECT_EQ(message.find('\n'), std::string::npos);
    }
  }
}

// A host dialog's preview area, a window of another process.
struct PreviewHost {
  // The outer rectangle is the client size moved to 300,200 on the screen, with no border: the
  // default gives 300,200 to 452,312. The host's window outlives the struct, so a test has to
  // destroy it through the handle to end a preview.
  explicit PreviewHost(SaverProcess& p, PixelRect client = {0, 0, 152, 112})
      : handle(p.sim.desktop.AddForeignWindow("Display Properties preview",
                                              {300, 200, 300 + client.right, 200 + client.bottom},
                                              client)) {}
  WindowHandle handle;
};

TEST(Preview, WholeRunUntilTheHostDestroysItsWindow) {
  SaverProcess p("/p 4096");
  PreviewHost host(p);
  // The expected log below spells out handle numbers, so the host must be the first window
  // created. The form then becomes 4097 and the picture box 4098.
  ASSERT_EQ(host.handle, 4096);
  // These three draws become the red, green and blue of the first background, each times 256 and
  // cut to a whole number: 25.6, 51.2 and 76.8 give 25, 51 and 76.
  p.random.Queue({0.1f, 0.2f, 0.3f});
  std::optional<ColorRef> back_color;
  p.At(3000, [&] {
    auto preview = p.app.forms.Find<quorvelsPreview>();
    back_color = preview->PreviewPic.BackColor();
    const sim::SimWindow* form = p.sim.desktop.Window(preview->hwnd());
    EXPECT_EQ(form->title, "quorvels Preview");
    EXPECT_FALSE(form->visible);
    p.Mark("host closes");
    p.sim.desktop.DestroyWindow(host.handle);
  });
  // The call returns only after the host's window is gone, so the task that destroys it has to be
  // scheduled beforehand.
  ShowPreview(p.app);
  p.Mark("returned");

  // While it draws, the picture looks at the host's size now and then, to follow it.
  std::vector<std::string> calls;
  int size_looks = 0;
  // The first GetClientRect belongs to the load and stays in the compared list. Only looks after
  // the renderer's FindWindow call are filtered out, because their number depends on timing.
  const auto renderer_start =
      std::find(p.Calls().begin(), p.Calls().end(), "FindWindow(\"quorvels Configure\")=0");
  for (auto it = p.Calls().begin(); it != p.Calls().end(); ++it) {
    if (it > renderer_start && *it == "GetClientRect(4096)") {
      ++size_looks;
    } else {
      calls.push_back(*it);
    }
  }
  // Two seconds of drawing, one look at most every 200 ms.
  EXPECT_GE(size_looks, 5);
  // The process starts at tick 1000 and the host closes at 3000, so 2000 / 200 allows ten looks.
  EXPECT_LE(size_looks, 10);
  // Destroying the host takes its child 4098 along first. The later SetParent back to the form
  // therefore returns 0, and the form 4097 is still destroyed after it.
  EXPECT_THAT(calls, ElementsAre("SeedFromClock()", "CreateWindow(4097,0)", "CreateWindow(4098,2)",
                                 "SetCaption(4097,\"quorvels Preview\")", "GetClientRect(4096)",
                                 "SetGeometry(4098,0,0,152,112)", "SetParent(4098,4096)=4097",
                                 "SeedFromClock()",  // the renderer starts
                                 "FindWindow(\"quorvels Configure\")=0", "-- host closes",
                                 "DestroyWindow(4098)", "DestroyWindow(4096)",
                                 "SetParent(4098,4097)=0", "DestroyWindow(4097)", "-- returned"));
  EXPECT_EQ(back_color, PackColorRef(25, 51, 76));
  EXPECT_EQ(p.app.forms.Count(), 0u);
  EXPECT_FALSE(p.OwnWindowsLeft());
  EXPECT_EQ(p.err.str(), "");
}

// Sizes pass through twips and must come back as the same pixels. At 11.25 twips per pixel, 333
// pixels are 3746.25 twips, so cutting to whole twips could lose a pixel. The 15 by 12 case shows
// up a mix-up of the two axes.
TEST(Preview, PictureBoxCoversTheHostsClientAreaExactly) {
  const struct {
    double twips_x, twips_y;
    int32_t w, h;
  } cases[] = {{15, 15, 152, 112},       {12, 12, 200, 150}, {10, 10, 100, 75},
               {11.25, 11.25, 333, 217}, {15, 12, 640, 480}, {1440.0 / 72, 1440.0 / 72, 77, 55}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.twips_x) + " " + std::to_string(c.w) + "x" +
                 std::to_string(c.h));
    SaverProcess p("/p:4096");
    p.sim.desktop.SetScreen({1024, 768, c.twips_x, c.twips_y});
    PreviewHost host(p, {0, 0, c.w, c.h});
    p.At(3000, [&] {
      const PictureBox& pic = p.app.forms.Find<quorvelsPreview>()->PreviewPic;
      const sim::SimWindow* window = p.sim.desktop.Window(pic.hwnd());
      ASSERT_NE(window, nullptr);
      EXPECT_EQ(window->parent, host.handle);
      // A child's position is relative to its parent, so the box sits at 0,0 although the host is
      // at 300,200 on the screen.
      EXPECT_EQ(window->outer, (PixelRect{0, 0, c.w, c.h}));
      EXPECT_EQ(window->client, (PixelRect{0, 0, c.w, c.h}));
      EXPECT_EQ(pic.ScaleWidth(), c.w);
      EXPECT_EQ(pic.ScaleHeight(), c.h);
      p.sim.desktop.DestroyWindow(host.handle);
    });
    ShowPreview(p.app);
    EXPECT_EQ(p.app.forms.Count(), 0u);
  }
}

TEST(Preview, FirstBackgroundDiffersBetweenRuns) {
  // Each process starts the generator from the same state; only the reseed tells them apart.
  std::vector<ColorRef> colors;
  for (int run = 0; run < 2; ++run) {
    SaverProcess p("/p 4096");
    // RecordingRandom merely logs a reseed and would repeat the same draws in both runs, so the
    // platform's own generator has to take its place here.
    p.sim.random.Use(p.sim.standard_random);
    PreviewHost host(p);
    p.At(3000, [&] {
      colors.push_back(p.app.forms.Find<quorvelsPreview>()->PreviewPic.BackColor());
      p.sim.desktop.DestroyWindow(host.handle);
    });
    ShowPreview(p.app);
  }
  ASSERT_EQ(colors.size(), 2u);
  EXPECT_NE(colors[0], colors[1]);
}

// The number is well formed, so the form and picture box are created before the host's size is
// asked for. When that fails, there is no SetParent and no renderer start, both windows are
// destroyed, and ShowPreview returns normally after one line on stderr. With no host added, the
// form itself gets handle 4096.
TEST(Preview, AWindowNumberNamingNoWindowDrawsNothingAndSaysSo) {
  SaverProcess p("/p 31337");
  ShowPreview(p.app);
  EXPECT_THAT(p.Calls(),
              ElementsAre("SeedFromClock()", "CreateWindow(4096,0)", "CreateWindow(4097,2)",
                          "SetCaption(4096,\"quorvels Preview\")", "GetClientRect(31337)",
                          "DestroyWindow(4097)", "DestroyWindow(4096)"));
  EXPECT_EQ(p.app.forms.Count(), 0u);
  EXPECT_FALSE(p.OwnWindowsLeft());
  const std::string err = p.err.str();
  EXPECT_THAT(err, HasSubstr("31337"));
  EXPECT_THAT(err, ::testing::StartsWith("quorvels: /p: "));
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// Parsing comes before the first window is created, so a bad number needs no clean-up. 4294967296
// is 2^32, which would turn into 0 if it were cut to 32 bits instead of being rejected.
TEST(Preview, BadWindowNumberStopsBeforeAnythingIsLoaded) {
  for (const char* text : {"/p", "/p:", "/p abc", "/p 4294967296"}) {
    SCOPED_TRACE(text);
    SaverProcess p(text);
    EXPECT_THROW(ShowPreview(p.app), WindowNumberError);
    EXPECT_EQ(p.CountCalls("CreateWindow"), 0);
    EXPECT_EQ(p.app.forms.Count(), 0u);
  }
}

// The number is passed on without a check that the window exists: no window 4660 is set up here,
// and the provider call is the sole entry in the log.
TEST(ChangePassword, CallsTheProviderWithTheHostsWindow) {
  for (const char* text : {"/a 4660", "/A:4660", "/a  4660 "}) {
    SCOPED_TRACE(text);
    SaverProcess p(text);
    ChangePassword(p.app);
    EXPECT_THAT(p.Calls(), ElementsAre("PwdChangePassword(\"SCRSAVE\",4660)=0"));
    EXPECT_EQ(p.app.forms.Count(), 0u);
  }
}

TEST(ChangePassword, BadWindowNumberStopsBeforeTheCall) {
  SaverProcess p("/a x");
  EXPECT_THROW(ChangePassword(p.app), WindowNumberError);
  EXPECT_TRUE(p.Calls().empty());
}

// The attempt is logged as missing and then raised as an error, unlike a missing preview host,
// which ends normally with a message.
TEST(ChangePassword, MissingRoutineIsAnError) {
  SaverProcess p("/a 4660");
  p.sim.desktop.SetChangePasswordPresent(false);
  try {
    ChangePassword(p.app);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_THAT(error.what(), HasSubstr("/a"));
    EXPECT_THAT(error.what(), HasSubstr("not changed"));
  }
  EXPECT_THAT(p.Calls(), ElementsAre("PwdChangePassword(\"SCRSAVE\",4660)=missing"));
}

}  // namespace
}  // namespace quorvels
