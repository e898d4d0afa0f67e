#pragma once
// The modes without a window toolkit have no event loop to take SIGTERM, SIGINT and SIGHUP
// in, so these keep their default action there: they end the process at once. The one
// temporary file such a mode may have open is removed first, so an interrupted run leaves
// nothing half-written.
#include <array>
#include <csignal>
#include <string>

#include "platform/raster/temp_file_watch.h"

namespace quorvels {

class InterruptCleanup final : public TempFileWatch {
 public:
  // Takes the three signals (one that whoever started us ignores stays ignored) and unblocks
  // them, since main blocks them for the toolkit's modes.
  InterruptCleanup();
  // Gives them back their earlier actions and mask.
  ~InterruptCleanup() override;
  InterruptCleanup(const InterruptCleanup&) = delete;
  InterruptCleanup& operator=(const InterruptCleanup&) = delete;

  void Creating() override;
  void Created(const std::string& path) override;
  void Gone() override;

 private:
  std::string temp_path_;
  std::array<struct sigaction, 3> previous_actions_{};
  sigset_t previous_mask_{};
};

}  // namespace quorvels
