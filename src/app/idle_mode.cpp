#include "app/idle_mode.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <variant>

#include "app/idle_sources.h"
#include "app/wayland_idle_source.h"
#include "base/text_number.h"
#include "idle/idle_options.h"
#include "idle/idle_watcher.h"
#include "platform/dbus/desktop_inhibit_query.h"
#include "platform/dbus/screen_saver_service.h"
#include "platform/dbus/session_bus.h"
#include "platform/posix/termination_signals.h"
#include "platform/posix/title_lock.h"
#include "platform/qt/qt_application.h"
#include "platform/qt/qt_child_launcher.h"
#include "platform/qt/qt_clock.h"
#include "platform/qt/qt_event_loop.h"
#include "platform/qt/termination_signals.h"

namespace quorvels {
namespace {

constexpr int kUsageStatus = 2;

const char* Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

// A session bus named in the environment or at its usual socket. The toolkit names a bus of
// no transport ("disabled:") where there is neither, rather than start one that outlives us.
bool SessionBusThere(const std::filesystem::path& runtime) {
  if (const char* address = Variable("DBUS_SESSION_BUS_ADDRESS")) {
    return std::string_view(address) != "disabled:";
  }
  std::error_code error;
  return std::filesystem::is_socket(runtime / "bus", error);
}

int Fail(const std::string& line) {
  std::cerr << "quorvels: " << line << std::endl;
  return 1;
}

// --idle --stop: the session's watcher ends as on SIGTERM (its saver too), and this returns
// once it has gone.
int StopWatcher(const std::filesystem::path& runtime, const std::string& lock_title) {
  const std::optional<std::string> note = posix::TitleLockNote(runtime, lock_title);
  if (!note) {
    std::cerr << "quorvels: no idle watcher runs in this session" << std::endl;
    return 0;
  }
  const std::optional<int32_t> pid = TextToInt32(*note);
  if (!pid || *pid <= 1 || kill(*pid, SIGTERM) != 0) {
    return Fail("cannot end the idle watcher (its lock names process " + *note + ")");
  }
  posix::WaitForTitleRelease(runtime, lock_title);
  return 0;
}

}  // namespace

int RunIdleMode(std::span<const std::string_view> args, const char* program_name, int& ended_by) {
  const auto parsed = ParseIdleOptions(args);
  if (const auto* error = std::get_if<std::string>(&parsed)) {
    std::cerr << "quorvels: " << *error << std::endl;
    return kUsageStatus;
  }
  const IdleOptions options = std::get<IdleOptions>(parsed);

  const char* wayland = Variable("WAYLAND_DISPLAY");
  const char* x_display = Variable("DISPLAY");
  if (wayland == nullptr && x_display == nullptr) {
    return Fail("--idle needs the session's display (neither WAYLAND_DISPLAY nor DISPLAY is set)");
  }
  // One watcher per session: the session's display names it.
  const std::optional<std::filesystem::path> runtime = posix::RuntimeFolder();
  if (!runtime) return Fail("--idle needs XDG_RUNTIME_DIR, where its one-per-session lock lives");
  const std::string lock_title =
      std::string("idle watcher ") + (wayland != nullptr ? wayland : x_display);
  if (options.stop) return StopWatcher(*runtime, lock_title);
  posix::TitleLock lock(*runtime, lock_title);
  if (!lock.held()) {
    if (posix::TitleHeldElsewhere(*runtime, lock_title)) {
      std::cerr << "quorvels: an idle watcher already runs in this session" << std::endl;
      return 0;
    }
    return Fail("cannot make the idle watcher's lock file in " + runtime->string());
  }
  // For --idle --stop.
  lock.Note(std::to_string(getpid()));

  std::string error;
  // Where the compositor tells idle time itself, the watcher's own connection is the one it
  // needs: the toolkit then opens none, and cannot end the process on the compositor's loss
  // before the watcher says so.
  std::string wayland_idle_error;
  std::unique_ptr<wayland::Connection> wayland_connection =
      wayland != nullptr ? WaylandIdleSource::Connect(wayland_idle_error) : nullptr;
  const qt::ToolkitPlatform platform = wayland_connection   ? qt::ToolkitPlatform::kNoDisplay
                                       : wayland != nullptr ? qt::ToolkitPlatform::kWayland
                                                            : qt::ToolkitPlatform::kX11;
  const std::unique_ptr<QApplication> toolkit = qt::StartToolkit(program_name, error, platform);
  if (!toolkit) return Fail(error);
  xcb_connection_t* x11 = platform == qt::ToolkitPlatform::kX11 ? qt::ToolkitConnection() : nullptr;
  // Losing the X server ends the watcher with one line and status 1.
  const qt::ServerLossNotice server_loss(x11);

  SessionKind session;
  session.wayland = wayland != nullptr;
  session.session_bus = SessionBusThere(*runtime);
  session.x11 = x11;
  session.wayland_idle_error = wayland_idle_error;
  if (session.session_bus && !dbus::SessionBusConnected(error)) return Fail(error);

  const std::string host = RunningSaverHost(session);
  if (!host.empty()) {
    std::cerr << "quorvels: " << host
              << " already runs in this session and starts the saver itself; the idle watcher "
                 "does nothing"
              << std::endl;
    return 0;
  }
  qt::QtClock clock;
  qt::QtEventLoop events(clock);
  // Losing the compositor ends the watcher with one line and status 1, as on X11.
  IdleWatcher* running = nullptr;
  std::unique_ptr<WaylandIdleSource> wayland_idle;
  if (wayland_connection) {
    wayland_idle =
        WaylandIdleSource::Start(std::move(wayland_connection), events, [&running, wayland] {
          std::cerr << "quorvels: lost the connection to the Wayland compositor " << wayland
                    << std::endl;
          if (running != nullptr) running->Stop(1);
        });
    session.wayland_idle = wayland_idle.get();
  }
  std::unique_ptr<IdleMonitor> made_monitor;
  IdleMonitor* monitor = ChooseIdleMonitor(session, made_monitor, error);
  if (monitor == nullptr) return Fail("--idle: " + error);

  // Where the desktop owns the screen saver's name, it keeps the inhibits: ask it.
  std::unique_ptr<DesktopInhibit> desktop;
  const bool desktop_service = session.session_bus && dbus::NameHasOwner(dbus::kScreenSaverName);
  bool desktop_found = false;
  if (desktop_service) desktop = dbus::FindDesktopInhibit(desktop_found);

  const std::string program = qt::OwnProgramFile();
  if (program.empty()) return Fail("cannot find this program's own file (/proc/self/exe)");
  qt::QtChildLauncher launcher(program);
  IdleWatcher watcher({events, clock, *monitor, launcher, desktop.get()},
                      options.wait_seconds * 1000, std::cerr);
  running = &watcher;

  std::unique_ptr<dbus::ScreenSaverService> service;
  if (session.session_bus && !desktop_service) {
    service = dbus::ScreenSaverService::Offer(watcher.book(), error);
    if (!service && !error.empty()) return Fail(error);
  }
  if (!session.session_bus) {
    std::cerr << "quorvels: no session bus (DBUS_SESSION_BUS_ADDRESS is not set): players "
                 "cannot hold the saver off"
              << std::endl;
  } else if (desktop_service && !desktop_found) {
    std::cerr << "quorvels: " << dbus::kScreenSaverName
              << " belongs to another program, and neither GNOME's session manager nor KDE's "
                 "power management answers yet: until one does, players cannot hold the saver off"
              << std::endl;
  }

  qt::TerminationSignals terminate([&watcher] { watcher.Stop(0); });
  const int status = watcher.Run();
  const int late_signal = posix::UnblockTerminationSignals();
  ended_by = terminate.ReceivedSignal() != 0 ? terminate.ReceivedSignal() : late_signal;
  return status;
}

}  // namespace quorvels
