#pragma once
// The org.freedesktop.ScreenSaver interface that players and browsers call, passed on to an
// InhibitSink with the caller's unique bus name.
#include <QDBusMessage>
#include <QObject>
#include <QString>

#include "platform/ui/inhibit_sink.h"

namespace quorvels::dbus {

class ScreenSaverAdaptor : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

 public:
  // `on_caller`: told each caller that takes an inhibit, to watch it leave the bus.
  ScreenSaverAdaptor(InhibitSink& sink, std::function<void(const QString&)> on_caller)
      : sink_(sink), on_caller_(std::move(on_caller)) {}

 public Q_SLOTS:  // NOLINT(readability-redundant-access-specifiers): moc reads it
  uint Inhibit(const QString& application, const QString& reason, const QDBusMessage& message);
  void UnInhibit(uint cookie);
  void SimulateUserActivity();

 private:
  InhibitSink& sink_;
  std::function<void(const QString&)> on_caller_;
};

}  // namespace quorvels::dbus
