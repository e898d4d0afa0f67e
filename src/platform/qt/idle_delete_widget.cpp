#include "platform/qt/idle_delete_widget.h"

#include <QCoreApplication>
#include <QPointer>

namespace quorvels::qt {

void IdleDeleteWidget::DeleteWhenIdle() {
  if (delete_queued_) return;
  delete_queued_ = true;
  // Queued on the application, not on this widget: a call queued on the widget is delivered
  // through its own event(), which would go on using the widget after the delete.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [self = QPointer<IdleDeleteWidget>(this)] {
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

}  // namespace quorvels::qt
