/*
 * Works out where the monitors lie, puts a black widget on each one the saver's window does not
 * wholly contain, and passes mouse and key input on those widgets to the saver's sink. Callers get
 * rectangles from Monitors(), then Cover() filters them through UncoveredMonitors() and records
 * the new widgets under the saver's window handle. Each widget keeps a plain pointer to the sink,
 * so the sink must live until Uncover() or the destructor has run. New monitor positions take
 * effect only through Uncover() followed by Cover().
 */
#include "platform/qt/screen_covers.h"

#include <xcb/xinerama.h>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <memory>

#include "platform/qt/idle_delete_widget.h"
#include "platform/qt/key_codes.h"
#include "platform/qt/qt_input.h"
#include "platform/qt/xcb_reply.h"
#include "platform/ui/handler_guard.h"

namespace quorvels::qt {
namespace {

// An empty list means no usable answer: extension absent, Xinerama inactive or a reply that
// failed. Monitors() then asks the toolkit instead.
std::vector<PixelRect> XineramaHeads(xcb_connection_t* connection) {
  std::vector<PixelRect> heads;
  const xcb_query_extension_reply_t* extension =
      xcb_get_extension_data(connection, &xcb_xinerama_id);
  // This check has to precede the requests below: xcb shuts the whole connection down when asked
  // to send a request of an extension the server lacks.
  if (extension == nullptr || extension->present == 0) return heads;
  XcbReply<xcb_xinerama_is_active_reply_t> active(
      xcb_xinerama_is_active_reply(connection, xcb_xinerama_is_active(connection), nullptr));
  if (!active || active->state == 0) return heads;
  XcbReply<xcb_xinerama_query_screens_reply_t> screens(xcb_xinerama_query_screens_reply(
      connection, xcb_xinerama_query_screens(connection), nullptr));
  if (!screens) return heads;
  const xcb_xinerama_screen_info_t* info = xcb_xinerama_query_screens_screen_info(screens.get());
  const int count = xcb_xinerama_query_screens_screen_info_length(screens.get());
  for (int i = 0; i < count; ++i) {
    // Origin plus size gives the far edges: a head at x 1920 with width 1280 spans 1920 to 3200.
    heads.push_back({info[i].x_org, info[i].y_org, info[i].x_org + info[i].width,
                     info[i].y_org + info[i].height});
  }
  return heads;
}

}  // namespace

// A black, frameless window above the desktop that hands its input to the saver.
class CoverWidget : public IdleDeleteWidget {
 public:
  CoverWidget(const PixelRect& at, QPoint saver_origin, InputSink& sink)
      : IdleDeleteWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                      Qt::BypassWindowManagerHint),
        saver_origin_(saver_origin),
        sink_(&sink) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setCursor(Qt::BlankCursor);
    // Without tracking, the toolkit reports moves only while a button is held, and plain motion
    // over a cover would not reach the saver.
    setMouseTracking(true);
    setGeometry(at.left, at.top, at.Width(), at.Height());
  }

  // No more input to the saver; the window goes off the screen now and the widget once the
  // toolkit is done with the event being handled, which may be this widget's own.
  void Close() {
    // Cleared before the window is hidden, so a mouse event that still arrives is dropped by
    // Forward().
    sink_ = nullptr;
    const bool idle = GiveUp();
    hide();
    if (idle) DeleteWhenIdle();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter(this).fillRect(event->rect(), Qt::black);
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    Forward(event, [this](int16_t shift, QPointF at, Qt::MouseButtons buttons, Qt::MouseButton) {
      sink_->DispatchMouseMove(ButtonMask(buttons), shift, static_cast<float>(at.x()),
                               static_cast<float>(at.y()));
    });
  }

  // A press carries only the button that caused it, while a move carries all the buttons held.
  void mousePressEvent(QMouseEvent* event) override {
    Forward(event, [this](int16_t shift, QPointF at, Qt::MouseButtons, Qt::MouseButton button) {
      sink_->DispatchMouseDown(ButtonMask(button), shift, static_cast<float>(at.x()),
                               static_cast<float>(at.y()));
    });
  }

  void keyPressEvent(QKeyEvent* event) override { ForwardKey(sink_, *event); }

  // Only the saver closes its covers.
  void closeEvent(QCloseEvent* event) override { event->ignore(); }

 private:
  template <typename Dispatch>
  void Forward(QMouseEvent* event, Dispatch dispatch) {
    if (sink_ == nullptr) return;
    // In the saver window's coordinates, as if the window reached over this monitor.
    const QPointF at = event->globalPosition() - QPointF(saver_origin_);
    const int16_t shift = ShiftStateFromQt(static_cast<int>(event->modifiers()), 0);
    RunGuarded([&] { dispatch(shift, at, event->buttons(), event->button()); });
  }

  QPoint saver_origin_;
  InputSink* sink_;
};

std::vector<PixelRect> Monitors(xcb_connection_t* connection) {
  std::vector<PixelRect> monitors;
  if (connection != nullptr) monitors = XineramaHeads(connection);
  if (!monitors.empty()) return monitors;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const qreal ratio = screen->devicePixelRatio();
    const QRect g = screen->geometry();
    const auto x = static_cast<int32_t>(g.x() * ratio);
    const auto y = static_cast<int32_t>(g.y() * ratio);
    // The casts drop fractions: a width of 1281 at ratio 1.5 gives 1921 pixels.
    monitors.push_back({x, y, x + static_cast<int32_t>(g.width() * ratio),
                        y + static_cast<int32_t>(g.height() * ratio)});
  }
  return monitors;
}

std::vector<PixelRect> UncoveredMonitors(const std::vector<PixelRect>& monitors,
                                         const PixelRect& covered) {
  std::vector<PixelRect> rest;
  for (const PixelRect& monitor : monitors) {
    // A monitor only partly under the saver fails this test and is returned whole, not cut down to
    // its visible rest.
    if (monitor.Empty() || monitor.Intersect(covered) == monitor) continue;
    if (std::find(rest.begin(), rest.end(), monitor) != rest.end()) continue;
    rest.push_back(monitor);
  }
  return rest;
}

// Deletes at once, unlike Uncover(), so it must not run while a cover is handling an event.
ScreenCovers::~ScreenCovers() {
  for (auto& [window, covers] : covers_) {
    for (QPointer<CoverWidget>& cover : covers) delete cover.data();
  }
}

void ScreenCovers::Cover(WindowHandle window, QWidget& saver,
                         const std::vector<PixelRect>& monitors, InputSink& sink) {
  if (covers_.count(window) != 0) return;
  const QRect g = saver.geometry();
  const PixelRect at{g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
  // Creates the entry even when no monitor needs a cover, so later calls for this window return
  // early until Uncover() erases it.
  std::vector<QPointer<CoverWidget>>& covers = covers_[window];
  for (const PixelRect& monitor : UncoveredMonitors(monitors, at)) {
    auto* cover = new CoverWidget(monitor, g.topLeft(), sink);  // deleted by Uncover
    cover->show();
    covers.emplace_back(cover);
  }
  // A monitor that overlaps the saver's own is covered beneath the picture.
  if (!covers.empty()) saver.raise();
}

void ScreenCovers::Uncover(WindowHandle window) {
  auto it = covers_.find(window);
  if (it == covers_.end()) return;
  for (QPointer<CoverWidget>& cover : it->second) {
    if (!cover.isNull()) cover->Close();
  }
  covers_.erase(it);
}

// The pointers are borrowed: the widgets may be deleted after Uncover(), so callers should not
// keep them.
std::vector<QWidget*> ScreenCovers::CoversOf(WindowHandle window) const {
  std::vector<QWidget*> shown;
  auto it = covers_.find(window);
  if (it == covers_.end()) return shown;
  for (const QPointer<CoverWidget>& cover : it->second) {
    if (!cover.isNull()) shown.push_back(cover.data());
  }
  return shown;
}

}  // namespace quorvels::qt
