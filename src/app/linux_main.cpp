// The program on a Linux desktop: Qt 6 on X11.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/helper_modes.h"
#include "platform/qt/handler_guard.h"
#include "platform/qt/host_switches.h"
#include "platform/qt/qt_application.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/termination_signals.h"
#include "startup/main_dispatch.h"
#include "startup/program.h"
#include "store/file_store.h"
#include "store/store_root.h"

namespace {

using namespace quorvels;

int RunOnDesktop(int argc, char** argv) {
  const std::span<const char* const> arguments(argv + 1, argc > 0 ? argc - 1 : 0);
  if (const std::optional<int> status = RunInformationSwitch(ArgumentText(arguments), std::cout)) {
    return *status;
  }

  // Any other switch ends the program at once, silently; that needs no display either.
  const std::string key = ModeKey(ArgumentText(arguments));
  const bool known_mode = key == "/C" || key == "/P" || key == "/A" || key == "/S";
  if (!known_mode && !qt::FindHostWindow(arguments, nullptr, 0).requested) return 0;

  std::string error;
  const std::unique_ptr<QApplication> toolkit = qt::StartToolkit(argv[0], error);
  if (!toolkit) {
    std::cerr << "quorvels: " << error << std::endl;
    return 1;
  }
  qt::QtPlatform backend(qt::ToolkitConnection());

  // A screen-saver daemon's switches run the preview inside the window it names.
  std::string argument_text = ArgumentText(arguments);
  const qt::HostWindow host =
      qt::FindHostWindow(arguments, std::getenv("XSCREENSAVER_WINDOW"), backend.x11().Root());
  if (!host.error.empty()) {
    std::cerr << "quorvels: " << host.error << std::endl;
    return 1;
  }
  if (host.requested) argument_text = "/p " + std::to_string(host.window);

  // Terminated: every window is closed as a close request would close it, so the saver
  // restores what it changed and the run ends normally.
  // An open message or input box is closed first: its own loop would wait for a click.
  qt::TerminationSignals terminate([&backend] {
    qt::RunGuarded([&backend] {
      qt::CloseOpenBoxes();
      backend.windows().CloseAll();
    });
  });

  int status = 1;
  try {
    FileStore store(DefaultStoreRoot());
    App app(backend.platform(), store, argument_text);
    status = RunApp(app, ProgramModes(), std::cerr);
  } catch (const std::exception& e) {
    std::cerr << "quorvels: " << e.what() << std::endl;
    return 1;
  }
  qt::UnblockTerminationSignals();
  backend.clipboard().HandOffAtExit();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // Before any thread starts, so that a terminating signal becomes an event of the one thread.
  qt::BlockTerminationSignals();
  // Modes without a display come first: they must work where there is none.
  if (const std::optional<int> status = RunHelperMode(argc, argv)) return *status;
  return RunOnDesktop(argc, argv);
}
