/*
 * Turns D-Bus screen-saver calls into calls on the sink, run guarded so that no exception reaches
 * QtDBus's dispatch.
 */
#include "platform/dbus/screen_saver_adaptor.h"

#include "platform/ui/handler_guard.h"

namespace quorvels::dbus {

uint ScreenSaverAdaptor::Inhibit(const QString& application, const QString& reason,
                                 const QDBusMessage& message) {
  uint cookie = 0;
  RunGuarded([&] {
    cookie = sink_.Inhibit(message.service().toStdString(), application.toStdString(),
                           reason.toStdString());
    // Only after the sink has the inhibit: a caller found already gone is reported at once.
    on_caller_(message.service());
  });
  return cookie;
}

void ScreenSaverAdaptor::UnInhibit(uint cookie) {
  RunGuarded([&] { sink_.UnInhibit(cookie); });
}

void ScreenSaverAdaptor::SimulateUserActivity() {
  RunGuarded([&] { sink_.SimulateUserActivity(); });
}

}  // namespace quorvels::dbus
