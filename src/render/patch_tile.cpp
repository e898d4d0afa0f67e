#include "render/patch_tile.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/numbers.h"
#include "render/checked_divide.h"

namespace quorvels {

int16_t PatchChannel(int16_t base, int16_t offset) {
  int32_t value = 0;
  if (offset < 0) {
    value = base + offset < 0 ? base - offset : base + offset;
  } else {
    value = base + offset > 255 ? base - offset : base + offset;
  }
  return static_cast<int16_t>(std::clamp(value, 0, 255));
}

PatchTile DrawPatchTile(const Settings& settings, RandomSource& random) {
  int16_t base[3] = {};
  for (int16_t& channel : base) {
    channel = static_cast<int16_t>(std::floor(random.Next() * 256.0f));
  }

  const auto size_range = static_cast<float>(settings.MaxSize - settings.MinSize + 1);
  const float size = static_cast<float>(settings.MinSize) + std::floor(random.Next() * size_range);
  const int16_t patch_size = RoundToInt16(size);
  const auto grain =
      static_cast<float>(settings.MinGrain + static_cast<double>(random.Next()) *
                                                 (settings.MaxGrain - settings.MinGrain + 0.1));
  const auto contrast = static_cast<float>(settings.MinContrast +
                                           static_cast<double>(random.Next()) *
                                               (settings.MaxContrast - settings.MinContrast + 0.1));
  if (patch_size < 1) {
    throw std::domain_error("patch size below 1");
  }

  PatchTile tile;
  tile.PatchSize = patch_size;
  tile.pixels.assign(static_cast<std::size_t>(patch_size) * patch_size, kBlack);
  const float spread = 2.0f * grain + 1.0f;
  for (int32_t x = 0; x < patch_size; ++x) {
    for (int32_t y = 0; y < patch_size; ++y) {
      int16_t value[3] = {};
      for (int c = 0; c < 3; ++c) {
        const float offset = contrast * (std::floor(random.Next() * spread) - grain);
        value[c] = PatchChannel(base[c], RoundToInt16(offset));
      }
      tile.pixels[static_cast<std::size_t>(y) * patch_size + x] =
          PixelFromColorRef(PackColorRef(value[0], value[1], value[2]));
    }
  }
  return tile;
}

TileCounts CountTiles(int32_t width, int32_t height, int16_t PatchSize) {
  TileCounts counts;
  counts.nx = RoundToInt16(Divide(width, PatchSize));
  counts.ny = RoundToInt16(Divide(height, PatchSize));
  // The tiles are placed at 16-bit positions; the last ones are the largest.
  CheckedMul16(PatchSize, counts.nx);
  CheckedMul16(PatchSize, counts.ny);
  return counts;
}

}  // namespace quorvels
