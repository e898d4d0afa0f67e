// Moving one of our windows into another client's window and back to the root.
#include <optional>

#include "platform/qt/qt_window_system.h"

namespace quorvels::qt {

WindowHandle QtWindowSystem::SetParent(WindowHandle child, WindowHandle new_parent) {
  Record* r = Find(child);
  if (r == nullptr) return 0;
  const std::optional<xcb_window_t> previous = x11_.Parent(static_cast<xcb_window_t>(child));
  if (!previous) return 0;
  const bool to_root = new_parent == 0 || static_cast<xcb_window_t>(new_parent) == x11_.Root();
  if (!to_root && !x11_.Exists(static_cast<xcb_window_t>(new_parent))) return 0;
  QWindow* parent_window = to_root ? nullptr : ParentWindowFor(new_parent);
  if (!to_root && parent_window == nullptr) return 0;
  r = Find(child);  // wrapping a foreign window may have run events
  if (r == nullptr) return 0;
  r->widget->windowHandle()->setParent(parent_window);
  r->parent = to_root ? 0 : new_parent;
  if (!r->widget->isVisible() && r->style == WindowStyle::kChild) r->widget->show();
  if (*previous == x11_.Root()) return 0;
  return static_cast<WindowHandle>(*previous);
}

}  // namespace quorvels::qt
