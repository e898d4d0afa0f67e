#include "app/snapshot_mode.h"

#include <exception>
#include <iostream>
#include <memory>
#include <random>

#include "app/interrupt_cleanup.h"
#include "app/snapshot_options.h"
#include "app/snapshot_renderer.h"
#include "app/snapshot_store.h"
#include "platform/raster/png_file.h"

namespace quorvels {

int RunSnapshotMode(std::span<const std::string_view> args) {
  auto parsed = ParseSnapshotOptions(args);
  if (const auto* error = std::get_if<std::string>(&parsed)) {
    std::cerr << "quorvels: " << *error << "\n";
    return 2;
  }
  const auto& options = std::get<SnapshotOptions>(parsed);
  // A long snapshot ends at once on Ctrl-C or kill; only the PNG's temporary file needs
  // removing then (a store repair is a whole-file rename, whose leftovers the next write clears).
  InterruptCleanup interrupts;
  SnapshotRequest request{options.width, options.height, options.passes, 0};
  request.seed = options.seed ? *options.seed : std::random_device{}();

  Image image;
  try {
    std::unique_ptr<SettingsStore> store = OpenSnapshotStore();
    image = RenderSnapshot(request, *store).image;
  } catch (const std::exception& e) {
    std::cerr << "quorvels: snapshot failed: " << e.what() << "\n";
    return 1;
  }
  try {
    WritePngFile(image, options.file, &interrupts);
  } catch (const std::exception& e) {
    std::cerr << "quorvels: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace quorvels
