#include "render/render_buffers.h"

#include <algorithm>

#include "platform/raster/polygon.h"
#include "render/band_geometry.h"

namespace quorvels {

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
  image.MarkDirty(area);

  const PatchTile& tile = buffers.pattern;
  if (tile.Empty()) {
    // A fresh pattern buffer is black.
    FillPolygonSpans(band, area, [&](int32_t y, int32_t x0, int32_t x1) {
      std::fill(image.Row(y) + x0, image.Row(y) + x1, kBlack);
    });
    TracePolygonOutline(band, area, [&](int32_t x, int32_t y) { image.Row(y)[x] = kBlack; });
    return;
  }
  const int32_t size = tile.PatchSize;
  FillPolygonSpans(band, area, [&](int32_t y, int32_t x0, int32_t x1) {
    Pixel* row = image.Row(y);
    const Pixel* tile_row = tile.pixels.data() + static_cast<std::size_t>(y % size) * size;
    int32_t x = x0;
    int32_t tx = x % size;
    while (x < x1) {
      const int32_t run = std::min(x1 - x, size - tx);
      std::copy(tile_row + tx, tile_row + tx + run, row + x);
      x += run;
      tx = 0;
    }
  });
  TracePolygonOutline(band, area,
                      [&](int32_t x, int32_t y) { image.Row(y)[x] = tile.At(x % size, y % size); });
}

void FreeBuffers(RenderBuffers& buffers) {
  buffers.pattern = PatchTile{};
  buffers.live = false;
}

}  // namespace quorvels
