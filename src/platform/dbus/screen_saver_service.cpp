/*
 * Offers the screen-saver interface on the session bus and ties each caller's inhibits to its
 * presence there. Offer exports one adaptor on both paths and then claims the name. An Inhibit
 * call passes through the adaptor to the sink and then to WatchCaller, and the caller's departure
 * ends in the sink's CallerLeft. The sink is kept by reference and must outlive the service.
 */
#include "platform/dbus/screen_saver_service.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>

#include "platform/ui/handler_guard.h"

namespace quorvels::dbus {
namespace {

constexpr const char* kPaths[] = {"/org/freedesktop/ScreenSaver", "/ScreenSaver"};

}  // namespace

ScreenSaverService::ScreenSaverService(InhibitSink& sink)
    : sink_(sink), adaptor_(sink, [this](const QString& caller) { WatchCaller(caller); }) {
  callers_.setConnection(QDBusConnection::sessionBus());
  callers_.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
  QObject::connect(&callers_, &QDBusServiceWatcher::serviceUnregistered,
                   [this](const QString& caller) {
                     // The bus does not reuse a unique name, so this watch has nothing more to
                     // tell.
                     callers_.removeWatchedService(caller);
                     RunGuarded([this, &caller] { sink_.CallerLeft(caller.toStdString()); });
                   });
}

std::unique_ptr<ScreenSaverService> ScreenSaverService::Offer(InhibitSink& sink,
                                                              std::string& error) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || bus.interface() == nullptr) {
    error = "no session bus (" + bus.lastError().message().toStdString() + ")";
    return nullptr;
  }
  // An early return below destroys the service, and its destructor withdraws the paths.
  std::unique_ptr<ScreenSaverService> service(new ScreenSaverService(sink));
  for (const char* path : kPaths) {
    if (!bus.registerObject(path, &service->adaptor_, QDBusConnection::ExportAllSlots)) {
      error = std::string("cannot offer ") + path + " on the session bus";
      return nullptr;
    }
  }
  // Comes after the objects, so that a client that sees the name finds both paths answering. The
  // name is ours at once or not at all: no queueing, and no later takeover.
  const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
      bus.interface()->registerService(kScreenSaverName, QDBusConnectionInterface::DontQueueService,
                                       QDBusConnectionInterface::DontAllowReplacement);
  if (!reply.isValid()) {
    error = "cannot own " + std::string(kScreenSaverName) + ": " +
            reply.error().message().toStdString();
    return nullptr;
  }
  if (reply.value() != QDBusConnectionInterface::ServiceRegistered) return nullptr;  // taken
  service->name_owned_ = true;
  return service;
}

ScreenSaverService::~ScreenSaverService() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  for (const char* path : kPaths) bus.unregisterObject(path);
  if (name_owned_ && bus.isConnected()) bus.unregisterService(kScreenSaverName);
}

void ScreenSaverService::WatchCaller(const QString& caller) {
  if (caller.isEmpty() || callers_.watchedServices().contains(caller)) return;
  callers_.addWatchedService(caller);
  // Gone before the watch began: no signal will tell.
  QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
  // Asked after the watch is set: in the other order, a caller leaving between the two steps would
  // go unnoticed.
  const QDBusReply<bool> there = bus->isServiceRegistered(caller);
  // A failed query counts as still there, so a bus error does not drop a live caller's inhibits.
  if (there.isValid() && !there.value()) {
    callers_.removeWatchedService(caller);
    sink_.CallerLeft(caller.toStdString());
  }
}

}  // namespace quorvels::dbus
