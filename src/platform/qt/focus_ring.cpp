#include "platform/qt/focus_ring.h"

#include <QPainter>
#include <QPen>

namespace quorvels::qt {

void PaintFocusRing(QWidget& widget) {
  // Inside the style's frame and bevel, clear of the text: 3 pixels in, as dialogs draw it.
  constexpr int kInset = 3;
  const QRect ring = widget.rect().adjusted(kInset, kInset, -kInset - 1, -kInset - 1);
  if (ring.width() < 2 || ring.height() < 2) return;
  QPainter painter(&widget);
  QPen pen(widget.palette().color(QPalette::WindowText), 1, Qt::DotLine);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(ring);
}

}  // namespace quorvels::qt
