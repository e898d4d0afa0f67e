#pragma once
// Our own org.freedesktop.ScreenSaver on the session bus, at /org/freedesktop/ScreenSaver and
// /ScreenSaver (callers use either), for sessions where no desktop offers it: Inhibit,
// UnInhibit and SimulateUserActivity go to the sink, and a caller that leaves the bus gives up
// its inhibits. The name and the objects go with the object.
#include <QDBusServiceWatcher>
#include <memory>
#include <string>

#include "platform/dbus/screen_saver_adaptor.h"
#include "platform/ui/inhibit_sink.h"

namespace quorvels::dbus {

inline constexpr const char* kScreenSaverName = "org.freedesktop.ScreenSaver";

class ScreenSaverService {
 public:
  // Null when the name is taken (`error` empty) or the bus refuses (`error` says why).
  static std::unique_ptr<ScreenSaverService> Offer(InhibitSink& sink, std::string& error);
  ~ScreenSaverService();
  ScreenSaverService(const ScreenSaverService&) = delete;
  ScreenSaverService& operator=(const ScreenSaverService&) = delete;

 private:
  explicit ScreenSaverService(InhibitSink& sink);
  void WatchCaller(const QString& caller);

  InhibitSink& sink_;
  QDBusServiceWatcher callers_;
  ScreenSaverAdaptor adaptor_;
  bool name_owned_ = false;
};

}  // namespace quorvels::dbus
