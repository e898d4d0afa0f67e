// The program on a Linux desktop: the saver speaks Wayland itself in a Wayland session; the
// rest (and everything on X11) runs on Qt 6 with xcb.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/helper_modes.h"
#include "app/idle_mode.h"
#include "app/snapshot_options.h"
#include "idle/idle_options.h"
#include "platform/posix/file_store.h"
#include "platform/posix/store_root.h"
#include "platform/posix/termination_signals.h"
#include "platform/posix/title_lock.h"
#include "platform/qt/qt_application.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/termination_signals.h"
#include "platform/ui/handler_guard.h"
#include "platform/wayland/termination_watch.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_platform.h"
#include "startup/host_arguments.h"
#include "startup/main_dispatch.h"
#include "startup/program.h"

namespace {

using namespace quorvels;

// A command line the program cannot run with, as hosts and shells read it.
constexpr int kUsageStatus = 2;

bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// The program's run with the user's store: an error that ends it gives one line on stderr and
// status 1. `window` names the host's window the run draws in, when host words gave one.
int RunWithUserStore(Platform& platform, const std::string& argument_text,
                     const HostArguments& host, const HostWindow& window) {
  try {
    FileStore store(DefaultStoreRoot());
    App app(platform, store, argument_text);
    app.overrides = host.overrides;
    app.host_switch_text = window.switch_text;
    app.host_window_text = window.window_text;
    return RunApp(app, ProgramModes(), std::cerr);
  } catch (const std::exception& e) {
    std::cerr << "quorvels: " << e.what() << std::endl;
    return 1;
  }
}

// The saver on the Wayland compositor, over every output; `ended_by` as for RunOnDesktop.
int RunSaverOnWayland(const std::string& argument_text, const HostArguments& host, int& ended_by) {
  std::string error;
  const std::unique_ptr<wayland::Connection> connection = wayland::Connection::Open(error);
  if (!connection) {
    std::cerr << "quorvels: " << error << std::endl;
    return 1;
  }
  // A second saver must find the first: without a lock folder there is no instance rule.
  const std::optional<std::filesystem::path> lock_folder = posix::LockFolder(error);
  if (!lock_folder) {
    std::cerr << "quorvels: " << error << std::endl;
    return 1;
  }
  wayland::WaylandPlatform backend(*connection, *lock_folder);
  wayland::TerminationWatch terminate(
      backend.events(), [&backend] { RunGuarded([&backend] { backend.windows().CloseAll(); }); });
  const int status = RunWithUserStore(backend.platform(), argument_text, host, HostWindow{});
  const int late_signal = posix::UnblockTerminationSignals();
  ended_by = terminate.ReceivedSignal() != 0 ? terminate.ReceivedSignal() : late_signal;
  // The saver closed because its surfaces went with the compositor: not a normal end.
  if (backend.events().ConnectionLost()) {
    std::cerr << "quorvels: lost the connection to the Wayland compositor "
              << wayland::DisplayName() << std::endl;
    return 1;
  }
  return status;
}

// Runs the program on the X display; `ended_by` gets the terminating signal that ended the
// run, if one did.
int RunOnDesktop(int argc, char** argv, int& ended_by) {
  const std::span<const char* const> arguments(argv + 1, argc > 0 ? argc - 1 : 0);
  // Only the Linux program renders snapshots, watches for idle and takes the X11 hosts' words.
  const std::string usage =
      std::string(kSnapshotUsage) + std::string(kIdleUsage) + std::string(kHostWordsUsage);
  if (const std::optional<int> status =
          RunInformationSwitch(ArgumentText(arguments), std::cout, usage)) {
    return *status;
  }
  if (!arguments.empty() && std::string_view(arguments[0]) == "--idle") {
    const std::vector<std::string_view> words(arguments.begin() + 1, arguments.end());
    return RunIdleMode(words, argv[0], ended_by);
  }

  // A screen-saver host's words and setting options; a bad one needs no display to be told.
  const HostArguments host = ParseHostArguments(arguments);
  if (!host.error.empty()) {
    std::cerr << "quorvels: " << host.error << std::endl;
    return kUsageStatus;
  }
  // Any other switch ends the program at once, silently; that needs no display either.
  const std::string key = ModeKey(ArgumentText(arguments));
  const bool known_mode = key == "/C" || key == "/P" || key == "/A" || key == "/S";
  if (!known_mode && !host.applies) return 0;

  if (Set("WAYLAND_DISPLAY")) {
    if (key == "/S" && !host.applies) {
      return RunSaverOnWayland(ArgumentText(arguments), host, ended_by);
    }
    // These name another program's window, which only X11 (or XWayland) has.
    if (!Set("DISPLAY") && (key == "/P" || key == "/A" || host.applies)) {
      const std::string what = host.applies ? "a host's window (--root, --window-id)"
                                            : ArgumentText(arguments).substr(0, 2);
      std::cerr << "quorvels: " << what
                << " needs an X11 window, and this Wayland session has no X display (DISPLAY is "
                   "not set)"
                << std::endl;
      return 1;
    }
  }

  // The dialog needs no X11 window of another program: without X it runs on Qt's Wayland
  // platform.
  const qt::ToolkitPlatform platform = Set("WAYLAND_DISPLAY") && !Set("DISPLAY")
                                           ? qt::ToolkitPlatform::kWayland
                                           : qt::ToolkitPlatform::kX11;
  std::string error;
  if (platform == qt::ToolkitPlatform::kWayland && !wayland::CompositorReachable(error)) {
    std::cerr << "quorvels: " << error << std::endl;
    return 1;
  }
  const std::unique_ptr<QApplication> toolkit = qt::StartToolkit(argv[0], error, platform);
  if (!toolkit) {
    std::cerr << "quorvels: " << error << std::endl;
    return 1;
  }
  // On Qt's Wayland platform there is no X connection to lose.
  const qt::ServerLossNotice server_loss(
      platform == qt::ToolkitPlatform::kX11 ? qt::ToolkitConnection() : nullptr);
  const qt::CompositorLossNotice compositor_loss(platform == qt::ToolkitPlatform::kWayland);
  qt::QtPlatform backend(qt::ToolkitConnection());

  // The host's words run the preview inside the window they name.
  std::string argument_text = ArgumentText(arguments);
  HostWindow window;
  if (host.applies) {
    window = ResolveHostWindow(host, std::getenv("XSCREENSAVER_WINDOW"), backend.x11().Root());
    if (!window.error.empty()) {
      std::cerr << "quorvels: " << window.error << std::endl;
      return 1;
    }
    argument_text = "/p " + std::to_string(window.window);
  }

  // Terminated: every window is closed as a close request would close it, so the saver
  // restores what it changed; then the process ends by the signal (in main). An open message
  // or input box is closed first: its own loop would wait for a click.
  qt::TerminationSignals terminate([&backend] {
    RunGuarded([&backend] {
      qt::CloseOpenBoxes();
      backend.windows().CloseAll();
    });
  });

  const int status = RunWithUserStore(backend.platform(), argument_text, host, window);
  const int late_signal = posix::UnblockTerminationSignals();
  ended_by = terminate.ReceivedSignal() != 0 ? terminate.ReceivedSignal() : late_signal;
  backend.clipboard().HandOffAtExit();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // Before any thread starts, so that a terminating signal becomes an event of the one thread.
  posix::BlockTerminationSignals();
  // Modes without a display come first: they must work where there is none.
  if (const std::optional<int> status = RunHelperMode(argc, argv)) return *status;
  int ended_by = 0;
  const int status = RunOnDesktop(argc, argv, ended_by);
  // Everything is cleaned up and the toolkit is gone: end as a killed child ends.
  if (ended_by != 0) posix::EndBySignal(ended_by);
  return status;
}
