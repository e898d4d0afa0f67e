/*
 * Holds the backend's services by value and connects them by reference, so they share one clock
 * and one event loop. Callers get the general interfaces through platform() and the toolkit's own
 * parts through the other accessors.
 */
#pragma once
// The whole Linux desktop backend in one object. Make it after the QApplication (see
// qt_application.h) and before any window.
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_clock.h"
#include "platform/qt/qt_desktop.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_event_loop.h"
#include "platform/qt/qt_window_system.h"
#include "platform/qt/x11_windows.h"
#include "platform/qt/x_screen_saver.h"
#include "platform/ui/platform.h"
#include "platform/ui/standard_random.h"

namespace quorvels::qt {

class QtPlatform {
 public:
  explicit QtPlatform(xcb_connection_t* connection);
  ~QtPlatform();
  QtPlatform(const QtPlatform&) = delete;
  QtPlatform& operator=(const QtPlatform&) = delete;

  Platform& platform() { return platform_; }
  QtWindowSystem& windows() { return windows_; }
  QtClipboard& clipboard() { return clipboard_; }
  X11Windows& x11() { return x11_; }

 private:
  // Members are built in this order and destroyed in reverse, so each stays below those its
  // constructor takes: desktop_ comes after x11_, windows_, screen_saver_ and clipboard_.
  QtClock clock_;
  QtEventLoop events_;
  StandardRandom random_;
  X11Windows x11_;
  XScreenSaver screen_saver_;
  QtWindowSystem windows_;
  QtClipboard clipboard_;
  QtDesktop desktop_;
  QtDialogs dialogs_;
  Platform platform_;
};

}  // namespace quorvels::qt
