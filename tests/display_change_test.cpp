// The saver covers the screen at every moment the screen changes: its window takes the new
// size and the picture starts again over the whole of it.
#include <gtest/gtest.h>

#include <string>

#include "saver/quorvels_svr.h"
#include "saver_fixture.h"
#include "startup/main_dispatch.h"
#include "startup/program.h"

namespace quorvels {
namespace {

using testing::SaverProcess;

ScreenInfo Screen(int32_t width, int32_t height) {
  ScreenInfo screen;
  screen.width_px = width;
  screen.height_px = height;
  return screen;
}

TEST(DisplayChange, TheSaverFollowsTheScreenAndDrawsOverTheWholeOfIt) {
  const struct {
    const char* name = nullptr;
    ScreenInfo before;
    ScreenInfo after;
  } cases[] = {
      {"the screen grows", Screen(1280, 720), Screen(1920, 1080)},
      {"the screen shrinks", Screen(1920, 1080), Screen(1024, 768)},
      {"portrait", Screen(1280, 720), Screen(720, 1280)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SaverProcess p("/s");
    p.sim.desktop.SetScreen(c.before);
    p.store.WriteSetting("Morwick", "quorvels", "Speed", "9");
    p.sim.desktop.ChangeScreenAt(4000, c.after);
    std::size_t presents_before = 0;
    WindowHandle saver = 0;
    p.At(3999, [&] {
      saver = p.app.forms.Find<quorvelsSvr>()->hwnd();
      EXPECT_EQ(p.sim.desktop.Window(saver)->client.Width(), c.before.width_px);
    });
    // Right after the change, in the same tick.
    p.At(4000, [&] { presents_before = p.sim.desktop.Window(saver)->presents.size(); });
    // What was presented after the change, as one box.
    PixelRect drawn{};
    p.At(12000, [&] {
      const sim::SimWindow* w = p.sim.desktop.Window(saver);
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(w->outer, (PixelRect{0, 0, c.after.width_px, c.after.height_px}));
      EXPECT_EQ(w->client.Width(), c.after.width_px);
      EXPECT_EQ(w->client.Height(), c.after.height_px);
      EXPECT_EQ(w->shown.width(), c.after.width_px);
      EXPECT_EQ(w->shown.height(), c.after.height_px);
      for (std::size_t k = presents_before; k < w->presents.size(); ++k) {
        const PixelRect& r = w->presents[k];
        drawn = drawn.Empty() ? r : drawn.Union(r);
      }
    });
    p.sim.desktop.ScheduleInput(12001, {sim::SimInput::Kind::kMouseDown, 1, 0});
    std::ostringstream err;
    EXPECT_EQ(RunApp(p.app, ProgramModes(), err), 0);
    EXPECT_EQ(err.str(), "");
    // The bands of the new pattern reach the new screen's far edges.
    EXPECT_GT(drawn.right, c.after.width_px * 9 / 10) << drawn.right;
    EXPECT_GT(drawn.bottom, c.after.height_px * 9 / 10) << drawn.bottom;
    EXPECT_LE(drawn.right, c.after.width_px);
    EXPECT_LE(drawn.bottom, c.after.height_px);
  }
}

// A host resizes the window it gave the preview (xscreensaver does on a screen change): the
// picture fills it again and starts over at its size.
TEST(DisplayChange, ThePreviewFollowsItsHostsWindow) {
  const struct {
    const char* name = nullptr;
    PixelRect after;
  } cases[] = {
      {"the host's window grows", {0, 0, 640, 480}},
      {"the host's window shrinks", {0, 0, 100, 75}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SaverProcess p("/p 4096");
    p.store.WriteSetting("Morwick", "quorvels", "Speed", "9");
    const WindowHandle host =
        p.sim.desktop.AddForeignWindow("preview area", {0, 0, 152, 112}, {0, 0, 152, 112});
    p.At(3000, [&] { p.sim.desktop.Window(host)->client = c.after; });
    WindowHandle picture = 0;
    std::size_t presents_before = 0;
    p.At(2999, [&] {
      const sim::SimWindow* h = p.sim.desktop.Window(host);
      ASSERT_EQ(h->client.Width(), 152);
      for (const sim::SimWindow* w : p.sim.desktop.Windows()) {
        if (w->parent == host) picture = w->handle;
      }
    });
    PixelRect drawn{};
    p.At(3400, [&] {
      const sim::SimWindow* w = p.sim.desktop.Window(picture);
      ASSERT_NE(w, nullptr);
      // Within two looks at the host's size.
      EXPECT_EQ(w->outer, c.after);
      EXPECT_EQ(w->client, c.after);
      presents_before = w->presents.size();
    });
    p.At(12000, [&] {
      const sim::SimWindow* w = p.sim.desktop.Window(picture);
      EXPECT_EQ(w->shown.width(), c.after.Width());
      for (std::size_t k = presents_before; k < w->presents.size(); ++k) {
        drawn = drawn.Empty() ? w->presents[k] : drawn.Union(w->presents[k]);
      }
      p.sim.desktop.DestroyWindow(host);
    });
    std::ostringstream err;
    EXPECT_EQ(RunApp(p.app, ProgramModes(), err), 0);
    EXPECT_EQ(err.str(), "");
    EXPECT_GT(drawn.right, c.after.Width() * 9 / 10) << drawn.right;
    EXPECT_GT(drawn.bottom, c.after.Height() * 9 / 10) << drawn.bottom;
    EXPECT_LE(drawn.right, c.after.Width());
    EXPECT_LE(drawn.bottom, c.after.Height());
  }
}

}  // namespace
}  // namespace quorvels
