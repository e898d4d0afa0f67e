/*
 * Wires the backend's services together and lets the window system see the application's native
 * events while this object lives.
 */
#include "platform/qt/qt_platform.h"

#include <QCoreApplication>

namespace quorvels::qt {

QtPlatform::QtPlatform(xcb_connection_t* connection)
    : events_(clock_),
      x11_(connection),
      screen_saver_(connection),
      windows_(x11_, events_),
      desktop_(x11_, windows_, screen_saver_, clipboard_),
      dialogs_(desktop_),
      platform_{clock_, events_, random_, desktop_, windows_, dialogs_} {
  random_.SeedFromClock();
  QCoreApplication::instance()->installNativeEventFilter(&windows_);
}

// The filter goes before the members are destroyed, so the application never calls a dead
// windows_.
QtPlatform::~QtPlatform() { QCoreApplication::instance()->removeNativeEventFilter(&windows_); }

}  // namespace quorvels::qt
