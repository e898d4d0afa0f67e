#pragma once
// The patch tile of a pass: a square of pixels scattered around one random base colour.
#include <cstdint>
#include <vector>

#include "platform/raster/color.h"
#include "platform/ui/random_source.h"
#include "settings/settings.h"

namespace quorvels {

struct PatchTile {
  int16_t PatchSize = 0;
  std::vector<Pixel> pixels;  // row by row: pixel (x, y) at y * PatchSize + x

  bool Empty() const { return pixels.empty(); }
  Pixel At(int32_t x, int32_t y) const {
    return pixels[static_cast<std::size_t>(y) * PatchSize + x];
  }
};

// One channel of a tile pixel: an offset that would carry the channel out of 0..255 is turned
// to the other side of the base, and what still lies outside is clamped.
int16_t PatchChannel(int16_t base, int16_t offset);

// Takes the pass's 6 + 3 n^2 draws (base red, green, blue, size, grain, contrast, then three
// offsets per pixel, column by column) and makes the tile. A size below 1 is an error, after
// the six leading draws.
PatchTile DrawPatchTile(const Settings& settings, RandomSource& random);

// How many tiles beyond the first repeat the tile across and down: width / PatchSize and
// height / PatchSize, rounded half to even. Throws for PatchSize 0 and when the position of
// the last tile overflows 16 bits.
struct TileCounts {
  int16_t nx = 0;
  int16_t ny = 0;
};
TileCounts CountTiles(int32_t width, int32_t height, int16_t PatchSize);

}  // namespace quorvels
