// The screens changing under the full-screen windows: a resolution changed, a monitor came or
// went. The saver's model takes the new screen; its covers are made again over the monitors.
#include <QGuiApplication>
#include <vector>

#include "platform/qt/qt_window_system.h"
#include "platform/ui/handler_guard.h"

namespace quorvels::qt {

void QtWindowSystem::WatchScreens() {
  auto* app = qGuiApp;
  if (app == nullptr) return;
  for (QScreen* screen : QGuiApplication::screens()) WatchScreen(screen);
  QObject::connect(app, &QGuiApplication::screenAdded, app, [this](QScreen* screen) {
    WatchScreen(screen);
    ScreensChanged();
  });
  QObject::connect(app, &QGuiApplication::screenRemoved, app, [this] { ScreensChanged(); });
  QObject::connect(app, &QGuiApplication::primaryScreenChanged, app, [this] { ScreensChanged(); });
}

void QtWindowSystem::WatchScreen(QScreen* screen) {
  QObject::connect(screen, &QScreen::geometryChanged, screen, [this] { ScreensChanged(); });
}

void QtWindowSystem::ScreensChanged() {
  // One change of the server comes as several of the toolkit's; they are told once.
  if (display_change_pending_) return;
  display_change_pending_ = true;
  events_.Post([this] {
    display_change_pending_ = false;
    TellDisplayChange();
  });
}

void QtWindowSystem::TellDisplayChange() {
  std::vector<WindowHandle> full_screen;
  for (const auto& [handle, record] : live_) {
    if (record.style == WindowStyle::kBorderless && record.sink != nullptr) {
      full_screen.push_back(handle);
    }
  }
  for (WindowHandle handle : full_screen) {
    if (Record* r = Find(handle)) {
      InputSink* sink = r->sink;
      RunGuarded([sink] { sink->DispatchDisplayChange(); });
    }
    // The model may have closed the window meanwhile.
    Record* r = Find(handle);
    if (r == nullptr || !r->widget->isVisible()) continue;
    covers_.Uncover(handle);
    covers_.Cover(handle, *r->widget, Monitors(x11_.connection()), *r->sink);
    WatchCovers(handle);
  }
}

}  // namespace quorvels::qt
