/*
 * Drives a PeerWidget with synthetic Qt events and compares what reaches its InputSink, as a list
 * of strings in order of arrival. Painting is checked by grabbing the widget and comparing it with
 * the source image. The last tests cover Orphan(), which destroys the widget at once when called
 * from outside, but after the event when called from within a key handler.
 */
#include "platform/qt/peer_widget.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

namespace quorvels::qt {
namespace {

struct RecordingSink : InputSink {
  std::vector<std::string> calls;
  // Runs after the key is recorded and still inside the widget's event, so a test can orphan the
  // widget at that moment.
  std::function<void()> on_key_down;
  void DispatchActivate() override { calls.push_back("activate"); }
  void DispatchMouseDown(int16_t button, int16_t shift, float, float) override {
    calls.push_back("down " + std::to_string(button) + " " + std::to_string(shift));
  }
  void DispatchMouseMove(int16_t, int16_t, float, float) override { calls.push_back("move"); }
  void DispatchKeyDown(int16_t key, int16_t shift) override {
    calls.push_back("key " + std::to_string(key) + " " + std::to_string(shift));
    if (on_key_down) on_key_down();
  }
  void DispatchKeyPress(int16_t ascii) override {
    calls.push_back("char " + std::to_string(ascii));
  }
  void DispatchClose() override { calls.push_back("close"); }
};

struct NoObserver : PeerWidget::Observer {
  void OnToolkitActivated(PeerWidget&) override {}
};

class PeerWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    image = Image(40, 30, 0x102030);
    widget = new PeerWidget(observer, &sink, &image, Qt::Window | Qt::FramelessWindowHint);
    // Same size as the image, so grabbed pixel x,y can be compared with image.at(x, y).
    widget->resize(40, 30);
  }
  // Must run before the members below are destroyed, since the widget was given the observer, sink
  // and image. If the widget has already gone, the pointer is null and delete does nothing.
  void TearDown() override { delete widget.data(); }

  void Key(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
    QKeyEvent event(type, key, modifiers, text);
    // sendEvent delivers synchronously, so the sink's list is complete on return and the event can
    // live on the stack.
    QCoreApplication::sendEvent(widget, &event);
  }

  NoObserver observer;
  RecordingSink sink;
  Image image;
  // Becomes null when the widget is destroyed, which is how the orphan tests see the deletion.
  QPointer<PeerWidget> widget;
};

TEST_F(PeerWidgetTest, PaintsTheImagePixelForPixel) {
  image.at(0, 0) = 0xFF0000;
  image.at(39, 29) = 0x00FF00;
  image.at(17, 11) = 0x0000FF;
  const QImage shown = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), QSize(40, 30));
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      // The mask drops the alpha byte, which the image's 0xRRGGBB values leave at zero.
      ASSERT_EQ(shown.pixel(x, y) & 0xFFFFFFu, image.at(x, y)) << x << "," << y;
    }
  }
}

TEST_F(PeerWidgetTest, CtrlThenKReachTheModelAsVirtualKeys) {
  Key(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
  // Ctrl+K carries character 11, K being the 11th letter, so one press gives "key 75 2" and then
  // "char 11".
  Key(QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier, QString(QChar(11)));
  Key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
  EXPECT_EQ(sink.calls,
            (std::vector<std::string>{"key 17 2", "key 75 2", "char 11", "key 27 0", "char 27"}));
}

TEST_F(PeerWidgetTest, CloseIsTheModelsDecision) {
  widget->show();
  EXPECT_FALSE(widget->close());  // refused by the widget: the model unloads or not
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"close"}));
  EXPECT_TRUE(widget->isVisible());
}

TEST_F(PeerWidgetTest, AWindowUnloadedInsideItsOwnKeyHandlerGoesAfterward) {
  widget->show();
  sink.on_key_down = [this] { widget->Orphan(); };
  Key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  // Still there while the toolkit finished the event, but deaf: no character after the key.
  ASSERT_FALSE(widget.isNull());
  EXPECT_FALSE(widget->isVisible());
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"key 65 0"}));
  Key(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b");
  EXPECT_EQ(sink.calls.size(), 1u);
  QCoreApplication::processEvents();
  EXPECT_TRUE(widget.isNull());
}

TEST_F(PeerWidgetTest, AnOrphanOutsideItsHandlersGoesAtOnce) {
  widget->Orphan();
  EXPECT_TRUE(widget.isNull());
}

}  // namespace
}  // namespace quorvels::qt
