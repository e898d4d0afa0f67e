/*
 * Checks the black windows that cover the monitors a saver's window doesn't reach.
 * UncoveredMonitors is tested first, as a table of layouts giving the rectangles still to be
 * covered. ScreenCovers is then run on real widgets: Cover creates them for a window handle,
 * CoversOf lists them and Uncover closes them. Input sent to a cover must arrive at the sink given
 * to Cover, with positions in the saver window's coordinates.
 */
#include "platform/qt/screen_covers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

namespace quorvels::qt {
namespace {

// The text in what is printed on failure, to tell the layouts apart.
struct UncoveredCase {
  const char* what;
  std::vector<PixelRect> monitors;
  std::vector<PixelRect> expected;
};

class UncoveredMonitorsTest : public ::testing::TestWithParam<UncoveredCase> {};

// The saver's window covers 0,0 to 1024,768.
TEST_P(UncoveredMonitorsTest, EveryMonitorNotInsideTheSaverOnce) {
  const UncoveredCase& c = GetParam();
  EXPECT_EQ(UncoveredMonitors(c.monitors, {0, 0, 1024, 768}), c.expected) << c.what;
}

// The four numbers are left, top, right and bottom edges, not sizes: kRight is 800 by 600 and
// kLeftAbove is 1280 by 1024.
constexpr PixelRect kPrimary{0, 0, 1024, 768};
constexpr PixelRect kRight{1024, 0, 1824, 600};
constexpr PixelRect kLeftAbove{-1280, -200, 0, 824};

// Order follows the monitor list. A partly covered monitor comes back whole, not clipped: 900 to
// 1700 shares 124 columns with the saver and is still returned from 900. The empty head has equal
// left and right edges, so its width is zero and it is dropped.
INSTANTIATE_TEST_SUITE_P(
    Layouts, UncoveredMonitorsTest,
    ::testing::Values(UncoveredCase{"one monitor", {kPrimary}, {}},
                      UncoveredCase{"a second monitor to the right", {kPrimary, kRight}, {kRight}},
                      UncoveredCase{"three, one at negative coordinates",
                                    {kLeftAbove, kPrimary, kRight},
                                    {kLeftAbove, kRight}},
                      // Mirrored monitors show the saver already.
                      UncoveredCase{"a smaller mirror", {kPrimary, {0, 0, 800, 600}}, {}},
                      UncoveredCase{"a monitor listed twice", {kPrimary, kRight, kRight}, {kRight}},
                      UncoveredCase{"overlapping the saver's",
                                    {kPrimary, {900, 0, 1700, 600}},
                                    {{900, 0, 1700, 600}}},
                      UncoveredCase{"an empty head", {kPrimary, {1024, 0, 1024, 600}}, {}}));

struct RecordingSink : InputSink {
  std::vector<std::string> calls;
  // Runs after the click is recorded, while the cover is still handling it, so a test can close
  // the covers from inside.
  std::function<void()> on_mouse_down;
  void DispatchActivate() override { calls.push_back("activate"); }
  void DispatchMouseDown(int16_t button, int16_t shift, float x, float y) override {
    // The position is recorded here because a cover has to translate it; casting to int keeps the
    // text short and exact to compare.
    calls.push_back("down " + std::to_string(button) + " " + std::to_string(shift) + " at " +
                    std::to_string(static_cast<int>(x)) + "," +
                    std::to_string(static_cast<int>(y)));
    if (on_mouse_down) on_mouse_down();
  }
  void DispatchMouseMove(int16_t, int16_t, float, float) override { calls.push_back("move"); }
  void DispatchKeyDown(int16_t key, int16_t shift) override {
    calls.push_back("key " + std::to_string(key) + " " + std::to_string(shift));
  }
  void DispatchKeyPress(int16_t ascii) override {
    calls.push_back("char " + std::to_string(ascii));
  }
  void DispatchClose() override { calls.push_back("close"); }
};

class ScreenCoversTest : public ::testing::Test {
 protected:
  // Matches the first monitor rectangle in the tests below, so that one needs no cover.
  void SetUp() override { saver.setGeometry(0, 0, 100, 80); }

  void Mouse(QWidget* cover, QEvent::Type type, QPointF local, Qt::MouseButton button) {
    // The global position has to agree with where the cover lies: local 10,20 on a cover at 100,0
    // gives 110,20.
    const QPointF global = local + QPointF(cover->geometry().topLeft());
    QMouseEvent event(type, local, global, button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(cover, &event);
  }

  QWidget saver;
  RecordingSink sink;
  // Declared after the saver and the sink, so it is destroyed before them.
  ScreenCovers covers;
  static constexpr WindowHandle kSaver = 7;
};

TEST_F(ScreenCoversTest, ABlackCoverWithoutCursorOverEachOtherMonitorHandsOnItsInput) {
  covers.Cover(kSaver, saver, {{0, 0, 100, 80}, {100, 0, 160, 50}}, sink);
  const std::vector<QWidget*> shown = covers.CoversOf(kSaver);
  // Stops the test here on a wrong count, before shown[0] is read.
  ASSERT_EQ(shown.size(), 1u);
  QWidget* cover = shown[0];
  EXPECT_EQ(cover->geometry(), QRect(100, 0, 60, 50));
  EXPECT_TRUE(cover->isVisible());
  EXPECT_EQ(cover->cursor().shape(), Qt::BlankCursor);
  const QImage picture = cover->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // Two opposite corners and a point in the middle; 59,49 is the last pixel of a 60 by 50 cover.
  for (QPoint at : {QPoint(0, 0), QPoint(30, 25), QPoint(59, 49)}) {
    EXPECT_EQ(picture.pixel(at) & 0xFFFFFFu, 0u) << at.x() << "," << at.y();
  }

  Mouse(cover, QEvent::MouseMove, {5, 5}, Qt::NoButton);
  Mouse(cover, QEvent::MouseMove, {6, 5}, Qt::NoButton);
  // In the saver window's coordinates: 10 pixels right of its 100-pixel width.
  Mouse(cover, QEvent::MouseButtonPress, {10, 20}, Qt::RightButton);
  QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
  QCoreApplication::sendEvent(cover, &key);
  // Right button is 2 and no modifier is 0; x is 10 + 100 = 110. The X key gives code 88 and its
  // text "x" gives character 120.
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"move", "move", "down 2 0 at 110,20", "key 88 0",
                                                  "char 120"}));

  // A second map of the same window keeps its covers.
  covers.Cover(kSaver, saver, {{0, 0, 100, 80}, {100, 0, 160, 50}}, sink);
  // Compares pointers, so covers rebuilt with the same geometry would fail.
  EXPECT_EQ(covers.CoversOf(kSaver), shown);
}

TEST_F(ScreenCoversTest, OneMonitorNeedsNoCover) {
  covers.Cover(kSaver, saver, {{0, 0, 100, 80}}, sink);
  EXPECT_TRUE(covers.CoversOf(kSaver).empty());
}

// A click on a cover ends the saver, whose window takes its covers along inside that click.
TEST_F(ScreenCoversTest, CoversClosedFromInsideTheirOwnClickGoAfterIt) {
  covers.Cover(kSaver, saver, {{0, 0, 100, 80}, {100, 0, 160, 50}, {-50, 0, 0, 40}}, sink);
  ASSERT_EQ(covers.CoversOf(kSaver).size(), 2u);
  QPointer<QWidget> clicked = covers.CoversOf(kSaver)[0];
  QPointer<QWidget> other = covers.CoversOf(kSaver)[1];
  // Uncover runs while the clicked cover's own mouse handler is on the stack; destroying that
  // widget at once would leave the handler running in a deleted object.
  sink.on_mouse_down = [this] { covers.Uncover(kSaver); };
  Mouse(clicked, QEvent::MouseButtonPress, {1, 1}, Qt::LeftButton);
  // Closing shows in three ways straight away: the covers are hidden, the list is empty and input
  // is ignored. The widgets themselves last until pending events are processed.
  ASSERT_FALSE(clicked.isNull());
  EXPECT_FALSE(clicked->isVisible());
  EXPECT_FALSE(other->isVisible());
  EXPECT_TRUE(covers.CoversOf(kSaver).empty());
  // Deaf from the close on.
  Mouse(clicked, QEvent::MouseMove, {2, 2}, Qt::NoButton);
  // The one call is the click itself; the later move added nothing.
  EXPECT_EQ(sink.calls.size(), 1u);
  QCoreApplication::processEvents();
  EXPECT_TRUE(clicked.isNull());
  EXPECT_TRUE(other.isNull());
}

}  // namespace
}  // namespace quorvels::qt
