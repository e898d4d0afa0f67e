// The pattern of a pass: a new tile, repeated (by reference) over the pattern buffer.
#include "render/render_buffers.h"

namespace quorvels {

void MakePattern(RenderBuffers& buffers, int32_t width, int32_t height, const Settings& settings,
                 RandomSource& random) {
  PatchTile tile = DrawPatchTile(settings, random);
  // The repeat's counts and positions still decide whether the pattern can be made at all.
  CountTiles(width, height, tile.PatchSize);
  buffers.pattern = std::move(tile);
}

}  // namespace quorvels
