#include "render/render_buffers.h"

#include <algorithm>

#include "platform/raster/polygon.h"
#include "render/band_geometry.h"

namespace quorvels {
namespace {

// Most runs are a few pixels (the outline's, a thin band's rows): copied in place rather than
// through a library call.
inline void CopyPixels(const Pixel* from, Pixel* to, int32_t count) {
  if (count > 16) {
    std::copy(from, from + count, to);
    return;
  }
  for (int32_t k = 0; k < count; ++k) to[k] = from[k];
}

// The band's rows lie a screen row apart, out of the hardware's reach; asking for the lines
// a few rows ahead lets their fetches overlap instead of each write waiting for its own.
constexpr int32_t kPrefetchRows = 6;

}  // namespace

RenderBuffers CreateBuffers(Target& /*target*/, int32_t width, int32_t height) {
  RenderBuffers buffers;
  buffers.width = width;
  buffers.height = height;
  buffers.filled_from.resize(static_cast<std::size_t>(std::max(height, 0)));
  buffers.filled_to.resize(static_cast<std::size_t>(std::max(height, 0)));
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
  // The box bounds the change; the strips learn the band's own spans as they are written.
  image.MarkDirtyBounds(area);

  const PatchTile& tile = buffers.pattern;
  if (tile.Empty()) {
    // A fresh pattern buffer is black.
    FillPolygonSpans(band, area, [&](int32_t y, int32_t x0, int32_t x1) {
      std::fill(image.Row(y) + x0, image.Row(y) + x1, kBlack);
      image.MarkDirtySpan(y, x0, x1);
    });
    TracePolygonOutline(band, area, [&](int32_t x, int32_t y) {
      image.Row(y)[x] = kBlack;
      image.MarkDirtySpan(y, x, x + 1);
    });
    return;
  }
  const int32_t stride = buffers.wide_stride;
  // Pixels x0 <= x < x1 of row y from the pattern. The wide row holds whole tiles, so from
  // the tile's column of x0 on it runs to its end and then starts at its beginning again.
  const auto reveal = [&](Pixel* row, int32_t y, int32_t x0, int32_t x1) {
    const Pixel* wide_row =
        buffers.wide.data() + static_cast<std::size_t>(buffers.tile_y[y]) * stride;
    int32_t x = x0;
    int32_t from = buffers.tile_x[x0];
    while (x < x1) {
      const int32_t run = std::min(x1 - x, stride - from);
      CopyPixels(wide_row + from, row + x, run);
      x += run;
      from = 0;
    }
    image.MarkDirtySpan(y, x0, x1);
  };
  std::fill(buffers.filled_from.begin() + area.top, buffers.filled_from.begin() + area.bottom, 0);
  std::fill(buffers.filled_to.begin() + area.top, buffers.filled_to.begin() + area.bottom, 0);
  Pixel* const top_row = image.Row(area.top);
  const auto row_at = [&](int32_t y) {
    return top_row + static_cast<std::ptrdiff_t>(y - area.top) * image.width();
  };
  FillPolygonSpans(band, area, [&](int32_t y, int32_t x0, int32_t x1) {
    Pixel* row = row_at(y);
    if (y + kPrefetchRows < area.bottom) {
      Pixel* ahead = row + static_cast<std::ptrdiff_t>(kPrefetchRows) * image.width();
      __builtin_prefetch(ahead + x0, 1);
      __builtin_prefetch(ahead + x1 - 1, 1);
    }
    reveal(row, y, x0, x1);
    const auto row_index = static_cast<std::size_t>(y);
    if (buffers.filled_from[row_index] == buffers.filled_to[row_index]) {
      buffers.filled_from[row_index] = x0;
      buffers.filled_to[row_index] = x1;
    }
  });
  // The outline's runs, less what the row's first span already wrote (mostly all of it).
  TracePolygonOutlineRuns(band, area, [&](int32_t y, int32_t x0, int32_t x1) {
    const auto row_index = static_cast<std::size_t>(y);
    const int32_t filled_from = buffers.filled_from[row_index];
    const int32_t filled_to = buffers.filled_to[row_index];
    Pixel* row = row_at(y);
    if (filled_from == filled_to) {
      reveal(row, y, x0, x1);
      return;
    }
    if (x0 < filled_from) reveal(row, y, x0, std::min(x1, filled_from));
    if (x1 > filled_to) reveal(row, y, std::max(x0, filled_to), x1);
  });
}

void FreeBuffers(RenderBuffers& buffers) {
  buffers.pattern = PatchTile{};
  buffers.wide = {};
  buffers.tile_x = {};
  buffers.tile_y = {};
  buffers.filled_from = {};
  buffers.filled_to = {};
  buffers.live = false;
}

}  // namespace quorvels
