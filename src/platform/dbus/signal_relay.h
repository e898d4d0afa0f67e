#pragma once
// QtDBus delivers signals and method calls to named slots of a QObject: this one passes each
// message on to a function, run guarded (no exception crosses the toolkit's dispatch).
#include <QDBusMessage>
#include <QObject>
#include <functional>
#include <utility>

#include "platform/ui/handler_guard.h"

namespace quorvels::dbus {

class SignalRelay : public QObject {
  Q_OBJECT

 public:
  explicit SignalRelay(std::function<void(const QDBusMessage&)> on_message)
      : on_message_(std::move(on_message)) {}

 public Q_SLOTS:  // NOLINT(readability-redundant-access-specifiers): moc reads it
  void Receive(const QDBusMessage& message) {
    RunGuarded([this, &message] { on_message_(message); });
  }

 private:
  std::function<void(const QDBusMessage&)> on_message_;
};

}  // namespace quorvels::dbus
