// The pattern of a pass: a new tile, repeated (by reference) over the pattern buffer.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "render/render_buffers.h"

namespace quorvels {
namespace {

constexpr int32_t kWideRow = 512;

// indexes[i] = i mod size for i in 0..count - 1, counted up rather than divided per entry.
void RepeatIndexes(std::vector<int32_t>& indexes, int32_t count, int32_t size) {
  indexes.resize(static_cast<std::size_t>(std::max(count, 0)));
  int32_t index = 0;
  for (int32_t& entry : indexes) {
    entry = index;
    if (++index == size) index = 0;
  }
}

void RepeatTile(RenderBuffers& buffers) {
  const PatchTile& tile = buffers.pattern;
  const int32_t size = tile.PatchSize;
  buffers.wide_stride = size * ((kWideRow + size - 1) / size);
  buffers.wide.resize(static_cast<std::size_t>(size) * buffers.wide_stride);
  for (int32_t y = 0; y < size; ++y) {
    Pixel* row = buffers.wide.data() + static_cast<std::size_t>(y) * buffers.wide_stride;
    for (int32_t x = 0; x < buffers.wide_stride; x += size) {
      std::copy_n(tile.pixels.data() + static_cast<std::size_t>(y) * size, size, row + x);
    }
  }
  RepeatIndexes(buffers.tile_x, buffers.width, size);
  RepeatIndexes(buffers.tile_y, buffers.height, size);
}

}  // namespace

void MakePattern(RenderBuffers& buffers, int32_t width, int32_t height, const Settings& settings,
                 RandomSource& random) {
  PatchTile tile = DrawPatchTile(settings, random);
  // The repeat's counts and positions still decide whether the pattern can be made at all.
  CountTiles(width, height, tile.PatchSize);
  buffers.pattern = std::move(tile);
  RepeatTile(buffers);
}

}  // namespace quorvels
