// Activation of our windows: reported by us on a show, since a bare X server has no window
// manager to do it, and as a switch back when the toolkit activates another window of ours.
#include <QGuiApplication>

#include "platform/qt/qt_window_system.h"

namespace quorvels::qt {

void QtWindowSystem::SetVisible(WindowHandle window, bool visible) {
  Record* r = Find(window);
  if (r == nullptr) return;
  if (!visible) {
    r->widget->hide();
    return;
  }
  // A Wayland compositor stacks and tiles every window as it likes, ours included: the saver
  // asks to be full screen, where X11's bypasses the window manager.
  if (r->style == WindowStyle::kBorderless && QGuiApplication::platformName() == "wayland") {
    r->widget->showFullScreen();
  } else {
    r->widget->show();
  }
  if (r->style == WindowStyle::kChild) return;
  r->widget->raise();
  r->widget->activateWindow();
  // Report the activation ourselves: on a bare X server no window manager activates anything.
  events_.Post([this, window] {
    Record* shown = Find(window);
    if (shown == nullptr || shown->sink == nullptr || !shown->widget->isVisible()) return;
    last_activated_ = window;
    shown->sink->DispatchActivate();
  });
}

void QtWindowSystem::OnToolkitActivated(PeerWidget& widget) {
  // Only a switch back from another window of ours counts; the first activation after a show
  // was reported already.
  const auto window = static_cast<WindowHandle>(widget.winId());
  Record* r = Find(window);
  if (r == nullptr || r->sink == nullptr || r->style == WindowStyle::kChild) return;
  if (last_activated_ == 0 || last_activated_ == window) return;
  last_activated_ = window;
  events_.Post([this, window] {
    if (Record* again = Find(window); again != nullptr && again->sink != nullptr) {
      again->sink->DispatchActivate();
    }
  });
}

// The active window went away: another shown window of ours takes its place, as the dialog
// does after a test run, and its activation is reported as a switch back. No window manager
// may be there to choose one.
void QtWindowSystem::ActivateAnother() {
  for (auto& [handle, record] : live_) {
    if (record.style == WindowStyle::kChild || record.sink == nullptr || record.widget.isNull() ||
        !record.widget->isVisible() || gone_.count(handle) != 0) {
      continue;
    }
    record.widget->activateWindow();
    return;
  }
  last_activated_ = 0;
}

}  // namespace quorvels::qt
