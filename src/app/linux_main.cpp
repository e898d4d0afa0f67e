// The program on a Linux desktop: Qt 6 on X11.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/helper_modes.h"
#include "platform/qt/host_switches.h"
#include "platform/qt/qt_application.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/termination_signals.h"
#include "startup/program.h"

int main(int argc, char** argv) {
  using namespace quorvels;
  // Before any thread starts, so that a terminating signal becomes an event of the one thread.
  qt::BlockTerminationSignals();

  // Modes without a display come first: they must work where there is none.
  if (const std::optional<int> status = RunHelperMode(argc, argv)) return *status;
  const std::span<const char* const> arguments(argv + 1, argc > 0 ? argc - 1 : 0);
  if (const std::optional<int> status = RunInformationSwitch(ArgumentText(arguments), std::cout)) {
    return *status;
  }

  std::string error;
  const std::unique_ptr<QApplication> toolkit = qt::StartToolkit(argv[0], error);
  if (!toolkit) {
    std::cerr << "quorvels: " << error << "\n";
    return 1;
  }
  qt::QtPlatform backend(qt::ToolkitConnection());

  // A screen-saver daemon's switches run the preview inside the window it names.
  std::vector<std::string> words(argv, argv + argc);
  const qt::HostWindow host =
      qt::FindHostWindow(arguments, std::getenv("XSCREENSAVER_WINDOW"), backend.x11().Root());
  if (!host.error.empty()) {
    std::cerr << "quorvels: " << host.error << "\n";
    return 1;
  }
  if (host.requested) words = {words.empty() ? "quorvels" : words[0], "/p", std::to_string(host.window)};
  std::vector<const char*> program_argv;
  for (const std::string& word : words) program_argv.push_back(word.c_str());

  // Terminated: close every window as a close request would, so the saver restores what it
  // changed, and the run ends normally.
  qt::TerminationSignals terminate([&backend] { backend.windows().CloseAll(); });

  const int status = RunProgram(static_cast<int>(program_argv.size()), program_argv.data(),
                                backend.platform(), std::cout, std::cerr);
  backend.clipboard().HandOffAtExit();
  return status;
}
