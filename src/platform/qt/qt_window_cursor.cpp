// The pointer's cursor over our windows.
#include "platform/qt/qt_window_system.h"

namespace quorvels::qt {

void QtWindowSystem::SetCursorHidden(bool hidden) {
  cursor_hidden_ = hidden;
  for (auto& [handle, record] : live_) {
    if (record.widget.isNull()) continue;
    if (hidden) {
      record.widget->setCursor(Qt::BlankCursor);
    } else {
      record.widget->unsetCursor();
    }
  }
}

}  // namespace quorvels::qt
