#pragma once
// The renderer's off-screen buffers and the band reveal.
//
// The picture a band leaves depends only on its box, its polygon's pixels and the pass's tile:
// inside the box, a pixel that the polygon covers takes the pattern's pixel, which is the
// tile's pixel at (x mod PatchSize, y mod PatchSize); every other pixel stays. So the pattern
// buffer is held as its one tile and the mask is never materialised: a step writes the
// covered pixels straight from the tile, at a cost that follows the band's box, and the
// buffers take memory that follows the tile, whatever the target's size.
#include <cstdint>
#include <vector>

#include "platform/raster/geometry.h"
#include "platform/ui/random_source.h"
#include "platform/ui/target.h"
#include "render/patch_tile.h"
#include "render/sweep_curves.h"
#include "settings/settings.h"

namespace quorvels {

struct RenderBuffers {
  // The size the buffers were made for; they keep it if the target changes size.
  int32_t width = 0;
  int32_t height = 0;
  // The pattern buffer, as the tile it repeats; empty (all black) until the first pattern.
  PatchTile pattern;
  // Made with each pattern, so that a step neither divides per pixel nor copies in tile-sized
  // pieces: every tile row repeated across wide_stride pixels (a whole number of tiles, at
  // least kWideRow), and the tile column and row of every buffer column and row.
  std::vector<Pixel> wide;
  int32_t wide_stride = 0;
  std::vector<int32_t> tile_x;
  std::vector<int32_t> tile_y;
  // The pixels of bands held back (HoldBand) until SettleBands: per buffer row, the one run
  // x0 <= x < x1 they cover (empty while x0 >= x1), for the rows top <= y < bottom; `box` is
  // the bands' boxes together.
  std::vector<int32_t> held_x0;
  std::vector<int32_t> held_x1;
  int32_t held_top = 0;
  int32_t held_bottom = 0;
  PixelRect held_box{};
};

RenderBuffers CreateBuffers(Target& target, int32_t width, int32_t height);

// Fills the pattern buffer with a new tile (taking every draw of the pass's tile).
void MakePattern(RenderBuffers& buffers, int32_t width, int32_t height, const Settings& settings,
                 RandomSource& random);

// Replaces the pixels of step i's band on the target's image by the pattern's, leaving every
// other pixel; marks the band's box (within the image and the buffers) for the next Refresh.
void RevealBand(int32_t i, Target& target, RenderBuffers& buffers, const SweepCurves& curves);

// The same, but the band's pixels may be held back until SettleBands, which writes the bands
// held since the last one together, row by row. Within a pass they all come from one pattern,
// so the order they are written in changes nothing; a screen row then takes one copy for all
// of a wake-up's bands instead of one per band, each to lines the caches no longer hold. The
// target's image must not be read, cleared or given a new pattern for while bands are held.
void HoldBand(int32_t i, Target& target, RenderBuffers& buffers, const SweepCurves& curves);
// Writes the held bands on the target's image (clipped to it, should it have changed size) and
// marks them for the next Refresh.
void SettleBands(Target& target, RenderBuffers& buffers);
bool HoldsBands(const RenderBuffers& buffers);

// Releases what CreateBuffers and MakePattern made; safe to call twice.
void FreeBuffers(RenderBuffers& buffers);

}  // namespace quorvels
