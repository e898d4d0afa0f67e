#include "render/render_buffers.h"

#include <algorithm>

#include "platform/raster/polygon.h"
#include "render/band_geometry.h"

namespace quorvels {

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
  std::fill(buffers.filled_from.begin() + area.top, buffers.filled_from.begin() + area.bottom, 0);
  std::fill(buffers.filled_to.begin() + area.top, buffers.filled_to.begin() + area.bottom, 0);
  FillPolygonSpans(band, area, [&](int32_t y, int32_t x0, int32_t x1) {
    Pixel* row = image.Row(y);
    const Pixel* wide_row =
        buffers.wide.data() + static_cast<std::size_t>(buffers.tile_y[y]) * stride;
    // From the tile's column of x0 on; the wide row holds whole tiles, so after its end the
    // next piece starts at its beginning again.
    int32_t x = x0;
    int32_t from = buffers.tile_x[x0];
    while (x < x1) {
      const int32_t run = std::min(x1 - x, stride - from);
      std::copy(wide_row + from, wide_row + from + run, row + x);
      x += run;
      from = 0;
    }
    image.MarkDirtySpan(y, x0, x1);
    const auto row_index = static_cast<std::size_t>(y);
    if (buffers.filled_from[row_index] == buffers.filled_to[row_index]) {
      buffers.filled_from[row_index] = x0;
      buffers.filled_to[row_index] = x1;
    }
  });
  TracePolygonOutline(band, area, [&](int32_t x, int32_t y) {
    const auto row_index = static_cast<std::size_t>(y);
    if (x >= buffers.filled_from[row_index] && x < buffers.filled_to[row_index]) return;
    image.Row(y)[x] = tile.At(buffers.tile_x[x], buffers.tile_y[y]);
    image.MarkDirtySpan(y, x, x + 1);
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
