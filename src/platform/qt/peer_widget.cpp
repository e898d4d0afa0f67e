#include "platform/qt/peer_widget.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWindow>

#include "platform/qt/key_codes.h"
#include "platform/ui/handler_guard.h"

namespace quorvels::qt {
namespace {

int16_t ButtonMask(Qt::MouseButtons buttons) {
  int16_t mask = 0;
  if (buttons & Qt::LeftButton) mask |= 1;
  if (buttons & Qt::RightButton) mask |= 2;
  if (buttons & Qt::MiddleButton) mask |= 4;
  return mask;
}

}  // namespace

PeerWidget::PeerWidget(Observer& observer, InputSink* sink, const Image* image,
                       Qt::WindowFlags flags)
    : QWidget(nullptr, flags), observer_(observer), sink_(sink), image_(image) {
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
  orphaned_ = true;
  sink_ = nullptr;
  image_ = nullptr;
  if (dispatch_depth_ == 0) {
    delete this;
    return;
  }
  hide();
  // Out of its parent's window now, so the parent may go first without taking this one along.
  if (QWindow* window = windowHandle(); window != nullptr && window->parent() != nullptr) {
    window->setParent(nullptr);
  }
}

void PeerWidget::DeleteWhenIdle() {
  if (delete_queued_) return;
  delete_queued_ = true;
  // Queued on the application, not on this widget: a call queued on the widget is delivered
  // through its own event(), which would go on using the widget after the delete.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [self = QPointer<PeerWidget>(this)] {
        if (self.isNull()) return;
        if (self->dispatch_depth_ > 0) {
          // Inside one of its handlers again: that handler's end queues the deletion anew.
          self->delete_queued_ = false;
          return;
        }
        delete self.data();
      },
      Qt::QueuedConnection);
}

void PeerWidget::RunChildInput(const std::function<void()>& handler) {
  if (orphaned_) return;
  ++dispatch_depth_;
  RunGuarded(handler);
  --dispatch_depth_;
  if (orphaned_ && dispatch_depth_ == 0) DeleteWhenIdle();
}

bool PeerWidget::event(QEvent* event) {
  ++dispatch_depth_;
  if (event->type() == QEvent::WindowActivate && !orphaned_) observer_.OnToolkitActivated(*this);
  const bool handled = QWidget::event(event);
  --dispatch_depth_;
  // A handler unloaded the window while it ran: delete it once the toolkit is done with it.
  if (orphaned_ && dispatch_depth_ == 0) DeleteWhenIdle();
  return handled;
}

void PeerWidget::paintEvent(QPaintEvent* event) {
  if (direct_) return;  // the window system shows the image, from the X server's exposures
  QPainter painter(this);
  const QRect area = event->rect();
  if (image_ == nullptr || image_->width() == 0 || image_->height() == 0) {
    painter.fillRect(area, Qt::black);
    return;
  }
  // The image's 0x00RRGGBB pixels are what RGB32 reads: a view, no copy.
  const QImage view(reinterpret_cast<const uchar*>(image_->Row(0)), image_->width(),
                    image_->height(), image_->width() * 4, QImage::Format_RGB32);
  const QRect covered = area.intersected(view.rect());
  if (!covered.isEmpty()) {
    painter.drawImage(covered, view, covered);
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

void PeerWidget::keyPressEvent(QKeyEvent* event) {
  if (sink_ == nullptr) return;
  const int key = event->key();
  const bool keypad = (event->modifiers() & Qt::KeypadModifier) != 0;
  const int16_t shift = ShiftStateFromQt(static_cast<int>(event->modifiers()), key);
  RunGuarded([&] { sink_->DispatchKeyDown(VirtualKeyFromQtKey(key, keypad), shift); });
  // The key-down handler may have closed the window.
  const QString text = event->text();
  if (sink_ != nullptr && !text.isEmpty() && text.at(0).unicode() < 0x80) {
    RunGuarded([&] { sink_->DispatchKeyPress(static_cast<int16_t>(text.at(0).unicode())); });
  }
}

void PeerWidget::mousePressEvent(QMouseEvent* event) {
  if (sink_ == nullptr) return;
  const QPointF at = event->position();
  RunGuarded([&] {
    sink_->DispatchMouseDown(ButtonMask(event->button()),
                             ShiftStateFromQt(static_cast<int>(event->modifiers()), 0),
                             static_cast<float>(at.x()), static_cast<float>(at.y()));
  });
}

void PeerWidget::mouseMoveEvent(QMouseEvent* event) {
  if (sink_ == nullptr) return;
  const QPointF at = event->position();
  RunGuarded([&] {
    sink_->DispatchMouseMove(ButtonMask(event->buttons()),
                             ShiftStateFromQt(static_cast<int>(event->modifiers()), 0),
                             static_cast<float>(at.x()), static_cast<float>(at.y()));
  });
}

void PeerWidget::closeEvent(QCloseEvent* event) {
  // The model decides: it unloads the window (or refuses), which destroys this widget.
  event->ignore();
  if (sink_ != nullptr) RunGuarded([this] { sink_->DispatchClose(); });
}

}  // namespace quorvels::qt
