#include "app/helper_modes.h"

#include <iostream>
#include <string_view>
#include <vector>

#include "app/interrupt_cleanup.h"
#include "app/snapshot_mode.h"
#include "platform/qt/clipboard_server_mode.h"

namespace quorvels {

std::optional<int> RunHelperMode(int argc, char** argv) {
  if (argc < 2) return std::nullopt;
  const std::string_view mode = argv[1];
  if (mode == "--snapshot") {
    const std::vector<std::string_view> args(argv + 2, argv + argc);
    return RunSnapshotMode(args);
  }
  if (mode == "--serve-clipboard") {
    if (argc > 2) {
      std::cerr << "quorvels: --serve-clipboard takes no arguments\n";
      return 2;
    }
    // Nothing of ours to remove: the X server drops our ownership when we go.
    InterruptCleanup interrupts;
    return RunClipboardServerMode();
  }
  return std::nullopt;
}

}  // namespace quorvels
