/*
 * Picks the idle-time source and looks for a saver host by probing the session in a fixed order,
 * where the first hit wins. Both functions keep no state and rely on the caller having filled in
 * the session description.
 */
#include "app/idle_sources.h"

#include <array>
#include <utility>

#include "platform/dbus/mutter_idle_monitor.h"
#include "platform/dbus/session_bus.h"
#include "platform/qt/x_idle_monitor.h"
#include "platform/qt/x_saver_host.h"

namespace quorvels {

IdleMonitor* ChooseIdleMonitor(const SessionKind& session, std::unique_ptr<IdleMonitor>& made,
                               std::string& error) {
  if (session.session_bus) {
    made = dbus::MutterIdleMonitor::Create();
    if (made) return made.get();
  }
  // A Wayland session ends here even with no notifier, so the X extension is tried only when
  // session.wayland is false.
  if (session.wayland) {
    if (session.wayland_idle == nullptr) error = session.wayland_idle_error;
    return session.wayland_idle;
  }
  made = qt::XIdleMonitor::Create(session.x11);
  if (made) return made.get();
  error = "the X server has no screen-saver extension to read the idle time from";
  return nullptr;
}

std::string RunningSaverHost(const SessionKind& session) {
  if (session.x11 != nullptr && qt::XScreenSaverDaemonRuns(session.x11)) return "xscreensaver";
  // The X check comes first because it needs no bus; the names below do.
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
