#include "app/idle_sources.h"

#include <array>
#include <utility>

#include "app/wayland_idle_source.h"
#include "platform/dbus/mutter_idle_monitor.h"
#include "platform/dbus/session_bus.h"
#include "platform/qt/x_idle_monitor.h"
#include "platform/qt/x_saver_host.h"

namespace quorvels {

std::unique_ptr<IdleMonitor> ChooseIdleMonitor(const SessionKind& session, EventLoop& events,
                                               std::function<void()> compositor_lost,
                                               std::string& error) {
  if (session.session_bus) {
    if (auto mutter = dbus::MutterIdleMonitor::Create()) return mutter;
  }
  // The compositor's own notification also honours the clients' idle inhibitors.
  if (session.wayland) return WaylandIdleSource::Open(events, std::move(compositor_lost), error);
  if (auto x11 = qt::XIdleMonitor::Create(session.x11)) return x11;
  error = "the X server has no screen-saver extension to read the idle time from";
  return nullptr;
}

std::string RunningSaverHost(const SessionKind& session) {
  if (session.x11 != nullptr && qt::XScreenSaverDaemonRuns(session.x11)) return "xscreensaver";
  if (!session.session_bus) return {};
  constexpr std::array<std::pair<const char*, const char*>, 3> kHosts = {{
      {"org.mate.ScreenSaver", "mate-screensaver"},
      {"org.xfce.ScreenSaver", "xfce4-screensaver"},
      {"org.cinnamon.ScreenSaver", "cinnamon-screensaver"},
  }};
  for (const auto& [name, host] : kHosts) {
    if (dbus::NameHasOwner(name)) return host;
  }
  return {};
}

}  // namespace quorvels
