#include "app/idle_sources.h"

#include <array>
#include <utility>

#include "platform/dbus/mutter_idle_monitor.h"
#include "platform/dbus/session_bus.h"
#include "platform/qt/x_idle_monitor.h"
#include "platform/qt/x_saver_host.h"

namespace quorvels {
namespace {

// A Wayland compositor's own idle notification (ext_idle_notifier_v1, org_kde_kwin_idle),
// which also honours the clients' idle inhibitors. This build's Wayland backend has no idle
// monitor yet: here is where it plugs in.
std::unique_ptr<IdleMonitor> WaylandIdleMonitor(std::string& error) {
  error = "this Wayland compositor's idle time cannot be read by this build";
  return nullptr;
}

}  // namespace

std::unique_ptr<IdleMonitor> ChooseIdleMonitor(const SessionKind& session, std::string& error) {
  if (session.session_bus) {
    if (auto mutter = dbus::MutterIdleMonitor::Create()) return mutter;
  }
  if (session.wayland) return WaylandIdleMonitor(error);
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
