#include "render/render_buffers.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "platform/raster/polygon_rows.h"
#include "render/band_geometry.h"

namespace quorvels {
namespace {

// A band's runs are mostly a few dozen pixels: copied in 16-byte pieces, the last one ending
// at the run's end (overlapping the one before), rather than pixel by pixel or through a
// library call; long runs go to the library.
inline void CopyPixels(const Pixel* from, Pixel* to, int32_t count) {
  constexpr int32_t kPiece = 16 / sizeof(Pixel);
  if (count >= kPiece) {
    if (count > 16 * kPiece) {
      std::memcpy(to, from, static_cast<std::size_t>(count) * sizeof(Pixel));
      return;
    }
    int32_t k = 0;
    for (; k + 2 * kPiece < count; k += 2 * kPiece) {
      std::memcpy(to + k, from + k, 16);
      std::memcpy(to + k + kPiece, from + k + kPiece, 16);
    }
    if (k + kPiece < count) std::memcpy(to + k, from + k, 16);
    std::memcpy(to + count - kPiece, from + count - kPiece, 16);
    return;
  }
  if (count >= 2) {
    std::memcpy(to, from, 8);
    std::memcpy(to + count - 2, from + count - 2, 8);
    return;
  }
  to[0] = from[0];
}

// The band's rows lie a screen row apart, out of the hardware's reach; asking for the lines
// of the runs some rows ahead lets their fetches overlap instead of each write waiting for
// its own.
constexpr std::size_t kPrefetchRuns = 8;

}  // namespace

RenderBuffers CreateBuffers(Target& /*target*/, int32_t width, int32_t height) {
  RenderBuffers buffers;
  buffers.width = width;
  buffers.height = height;
  buffers.live = true;
  return buffers;
}

void RevealBand(int32_t i, Target& target, RenderBuffers& buffers, const SweepCurves& curves) {
  const std::array<POINT, 5> band = BandPoly(curves, i);
  const BandBox box = BoxOf(band, buffers.width, buffers.height);
  Image& image = target.hdc();
  const PixelRect area = ClipBox(box, image.Bounds(), buffers.width, buffers.height);
  if (area.Empty()) {
    return;
  }
  // The box bounds the change; the strips learn the band's own rows as they are written.
  image.MarkDirtyBounds(area);
  Pixel* const top_row = image.Row(area.top);
  const std::ptrdiff_t pitch = image.width();

  const PatchTile& tile = buffers.pattern;
  if (tile.Empty()) {
    // A fresh pattern buffer is black.
    ForEachPolygonRun(band, area, [&](std::span<const RowRun> runs) {
      for (const RowRun& run : runs) {
        Pixel* row = top_row + (run.y - area.top) * pitch;
        std::fill(row + run.x0, row + run.x1, kBlack);
        image.MarkDirtySpan(run.y, run.x0, run.x1);
      }
    });
    return;
  }
  const int32_t stride = buffers.wide_stride;
  const Pixel* const wide = buffers.wide.data();
  const int32_t* const tile_x = buffers.tile_x.data();
  const int32_t* const tile_y = buffers.tile_y.data();
  const int32_t top = area.top;
  // The strips learn the band's columns once per strip of rows.
  int32_t strip = -1;
  int32_t strip_y = 0;
  int32_t strip_left = 0;
  int32_t strip_right = 0;
  ForEachPolygonRun(band, area, [&](std::span<const RowRun> runs) {
    for (std::size_t k = 0; k < runs.size(); ++k) {
      const RowRun& run = runs[k];
      const int32_t y = run.y;
      Pixel* row = top_row + (y - top) * pitch;
      if (k + kPrefetchRuns < runs.size()) {
        // The picture's lines of a run some rows on; the pattern's few rows stay in cache.
        const RowRun& ahead = runs[k + kPrefetchRuns];
        Pixel* ahead_row = top_row + (ahead.y - top) * pitch;
        __builtin_prefetch(ahead_row + ahead.x0, 1);
        __builtin_prefetch(ahead_row + ahead.x1 - 1, 1);
      }
      const Pixel* wide_row = wide + static_cast<std::ptrdiff_t>(tile_y[y]) * stride;
      // The wide row holds whole tiles, so from the tile's column of x0 on it runs to its end
      // and then starts at its beginning again.
      int32_t x = run.x0;
      int32_t from = tile_x[x];
      for (;;) {
        const int32_t count = std::min(run.x1 - x, stride - from);
        CopyPixels(wide_row + from, row + x, count);
        x += count;
        if (x == run.x1) break;
        from = 0;
      }
      if (y / Image::kStripRows != strip) {
        if (strip >= 0) image.MarkDirtySpan(strip_y, strip_left, strip_right);
        strip = y / Image::kStripRows;
        strip_y = y;
        strip_left = run.x0;
        strip_right = run.x1;
      } else {
        strip_left = std::min(strip_left, run.x0);
        strip_right = std::max(strip_right, run.x1);
      }
    }
  });
  if (strip >= 0) image.MarkDirtySpan(strip_y, strip_left, strip_right);
}

void FreeBuffers(RenderBuffers& buffers) {
  buffers.pattern = PatchTile{};
  buffers.wide = {};
  buffers.tile_x = {};
  buffers.tile_y = {};
  buffers.live = false;
}

}  // namespace quorvels
