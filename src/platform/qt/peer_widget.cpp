#include "platform/qt/peer_widget.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "platform/qt/key_codes.h"
#include "platform/qt/qt_input.h"
#include "platform/qt/toolkit_units.h"
#include "platform/ui/handler_guard.h"

namespace quorvels::qt {

PeerWidget::PeerWidget(Observer& observer, InputSink* sink, const Image* image,
                       Qt::WindowFlags flags)
    : IdleDeleteWidget(nullptr, flags), observer_(observer), sink_(sink), image_(image) {
  // Every pixel comes from the image: no background fill before painting, no flicker.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setAttribute(Qt::WA_DeleteOnClose, false);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

void PeerWidget::PaintDirectly() {
  direct_ = true;
  // No painter, no back buffer: paint events reach paintEvent without one, which ignores them.
  setAttribute(Qt::WA_PaintOnScreen);
}

QPaintEngine* PeerWidget::paintEngine() const { return direct_ ? nullptr : QWidget::paintEngine(); }

void PeerWidget::Orphan() {
  sink_ = nullptr;
  image_ = nullptr;
  if (GiveUp()) {
    delete this;
    return;
  }
  hide();
  // Out of its parent's window now, so the parent may go first without taking this one along.
  if (QWindow* window = windowHandle(); window != nullptr && window->parent() != nullptr) {
    window->setParent(nullptr);
  }
}

void PeerWidget::RunChildInput(const std::function<void()>& handler) {
  if (GivenUp()) return;
  Dispatching([&] { RunGuarded(handler); });
}

bool PeerWidget::HandleEvent(QEvent* event) {
  if (event->type() == QEvent::WindowActivate && !GivenUp()) observer_.OnToolkitActivated(*this);
  return IdleDeleteWidget::HandleEvent(event);
}

void PeerWidget::paintEvent(QPaintEvent* event) {
  if (direct_) return;  // the window system shows the image, from the X server's exposures
  QPainter painter(this);
  const QRect area = event->rect();
  if (image_ == nullptr || image_->width() == 0 || image_->height() == 0) {
    painter.fillRect(area, Qt::black);
    return;
  }
  // The image's 0x00RRGGBB pixels are what RGB32 reads: a view, no copy. Its pixels are the
  // device's: on a scaled output each is drawn as one of the screen's, not enlarged.
  const double ratio = DeviceRatio();
  QImage view(reinterpret_cast<const uchar*>(image_->Row(0)), image_->width(), image_->height(),
              image_->width() * 4, QImage::Format_RGB32);
  view.setDevicePixelRatio(ratio);
  const QRect covered =
      area.intersected(CoveringToolkit({0, 0, image_->width(), image_->height()}, ratio));
  if (!covered.isEmpty()) {
    const QRectF source(covered.x() * ratio, covered.y() * ratio, covered.width() * ratio,
                        covered.height() * ratio);
    painter.drawImage(QRectF(covered), view, source);
    // RGB32 promises 0xFF in the top byte, which ours leaves 0, and the copy keeps it: a back
    // buffer with alpha (Wayland's) would show the picture transparent. Black behind it makes
    // it opaque and leaves its colours as they are.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOver);
    painter.fillRect(covered, Qt::black);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  }
  // Outside the image (a window larger than its image for a moment) paint black.
  const QRegion rest = QRegion(area).subtracted(QRegion(covered));
  for (const QRect& r : rest) painter.fillRect(r, Qt::black);
}

void PeerWidget::keyPressEvent(QKeyEvent* event) { ForwardKey(sink_, *event); }

void PeerWidget::mousePressEvent(QMouseEvent* event) {
  if (sink_ == nullptr) return;
  const QPointF at = event->position();
  const double ratio = DeviceRatio();
  RunGuarded([&] {
    sink_->DispatchMouseDown(
        ButtonMask(event->button()), ShiftStateFromQt(static_cast<int>(event->modifiers()), 0),
        static_cast<float>(at.x() * ratio), static_cast<float>(at.y() * ratio));
  });
}

void PeerWidget::mouseMoveEvent(QMouseEvent* event) {
  if (sink_ == nullptr) return;
  const QPointF at = event->position();
  const double ratio = DeviceRatio();
  RunGuarded([&] {
    sink_->DispatchMouseMove(
        ButtonMask(event->buttons()), ShiftStateFromQt(static_cast<int>(event->modifiers()), 0),
        static_cast<float>(at.x() * ratio), static_cast<float>(at.y() * ratio));
  });
}

void PeerWidget::closeEvent(QCloseEvent* event) {
  // The model decides: it unloads the window (or refuses), which destroys this widget.
  event->ignore();
  if (sink_ != nullptr) RunGuarded([this] { sink_->DispatchClose(); });
}

}  // namespace quorvels::qt
