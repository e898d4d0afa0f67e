#pragma once
#include <cstdint>

#include "platform/raster/image.h"
#include "platform/store/settings_store.h"

namespace quorvels {

struct SnapshotRequest {
  int32_t width = 0;
  int32_t height = 0;
  int32_t passes = 0;
  uint32_t seed = 0;
};

struct SnapshotResult {
  Image image;
  int64_t steps = 0;  // sweep steps drawn: the passes times SweepSteps
};

// Draws the picture off screen on the headless backend, as the full-screen saver would on a
// screen of that size: a random first background, then the given number of passes with the
// settings from the store (repaired there as usual). The same request and settings give the
// same pixels. Throws std::runtime_error when the renderer stops before the last pass.
SnapshotResult RenderSnapshot(const SnapshotRequest& request, SettingsStore& store);

}  // namespace quorvels
