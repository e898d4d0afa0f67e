// The pattern of a pass: a new tile, repeated (by reference) over the pattern buffer.
#include <algorithm>

#include "render/render_buffers.h"

namespace quorvels {
namespace {

constexpr int32_t kWideRow = 512;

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
  buffers.tile_x.resize(static_cast<std::size_t>(std::max(buffers.width, 0)));
  for (std::size_t x = 0; x < buffers.tile_x.size(); ++x) {
    buffers.tile_x[x] = static_cast<int32_t>(x % static_cast<std::size_t>(size));
  }
  buffers.tile_y.resize(static_cast<std::size_t>(std::max(buffers.height, 0)));
  for (std::size_t y = 0; y < buffers.tile_y.size(); ++y) {
    buffers.tile_y[y] = static_cast<int32_t>(y % static_cast<std::size_t>(size));
  }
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
