/*
 * Asks the session bus about names over Qt's shared connection, waiting for each reply. The name
 * queries turn a missing bus or a failed call into false or an empty string; only
 * SessionBusConnected gives a reason.
 */
#include "platform/dbus/session_bus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>

namespace quorvels::dbus {

bool SessionBusConnected(std::string& error) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (bus.isConnected()) return true;
  error = "no session bus (" + bus.lastError().message().toStdString() + ")";
  return false;
}

bool NameHasOwner(const std::string& name) {
  QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
  if (bus == nullptr) return false;
  const QDBusReply<bool> reply = bus->isServiceRegistered(QString::fromStdString(name));
  return reply.isValid() && reply.value();
}

std::string NameOwner(const std::string& name) {
  QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
  if (bus == nullptr) return {};
  const QDBusReply<QString> reply = bus->serviceOwner(QString::fromStdString(name));
  // For a name without an owner the bus replies with an error, so that case also ends as empty.
  return reply.isValid() ? reply.value().toStdString() : std::string();
}

}  // namespace quorvels::dbus
