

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

}  // namespace

RenderBuffers CreateBuffers(Target& /*target*/, int32_t width, int32_t height) {
  RenderBuffers buffers;
  buffers.width = width;
  buffers.height = height;
  buffers.held_x0.assign(static_cast<std::size_t>(std::max(height, 0)), 0);
  buffers.held_x1.assign(static_cast<std::size_t>(std::max(height, 0)), 0);
  return buffers;
}

namespace {

// Writes the pattern's pixels x0 <= x < x1 of row y (within the image and the buffers).
void WriteRun(Image& image, const RenderBuffers& buffers, int32_t y, int32_t x0, int32_t x1) {
  Pixel* row = image.Row(y);
  if (buffers.pattern.Empty()) {
    // A fresh pattern buffer is black.
    std::fill(row + x0, row + x1, kBlack);
    return;
  }
  const int32_t stride = buffers.wide_stride;
  const Pixel* wide_row =
      buffers.wide.data() +
      static_cast<std::ptrdiff_t>(buffers.tile_y[static_cast<std::size_t>(y)]) * stride;
  // The wide row holds whole tiles, so from the tile's column of x0 on it runs to its end and
  // then starts at its beginning again.
  int32_t x = x0;
  int32_t from = buffers.tile_x[static_cast<std::size_t>(x)];
  for (;;) {
    const int32_t count = std::min(x1 - x, stride - from);
    CopyPixels(wide_row + from, row + x, count);
    x += count;
    if (x == x1) return;
    from = 0;
  }
}

}  // namespace

void HoldBand(int32_t i, Target& target, RenderBuffers& buffers, const SweepCurves& curves) {
  const std::array<POINT, 5> band = BandPoly(curves, i);
  const BandBox box = BoxOf(band, buffers.width, buffers.height);
  Image& image = target.hdc();
  const PixelRect area = ClipBox(box, image.Bounds(), buffers.width, buffers.height);
  if (area.Empty()) {
    return;
  }
  if (!HoldsBands(buffers)) {
    buffers.held_top = area.top;
    buffers.held_bottom = area.top;
  }
  buffers.held_box = buffers.held_box.Union(area);
  buffers.held_top = std::min(buffers.held_top, area.top);
  buffers.held_bottom = std::max(buffers.held_bottom, area.bottom);
  int32_t* const held_x0 = buffers.held_x0.data();
  int32_t* const held_x1 = buffers.held_x1.data();
  ForEachPolygonRun(band, area, [&](std::span<const RowRun> runs) {
    for (const RowRun& run : runs) {
      int32_t& x0 = held_x0[run.y];
      int32_t& x1 = held_x1[run.y];
      if (x0 >= x1) {
        x0 = run.x0;
        x1 = run.x1;
      } else if (run.x0 <= x1 && run.x1 >= x0) {
        // Touching or overlapping runs are one run.
        x0 = std::min(x0, run.x0);
        x1 = std::max(x1, run.x1);
      } else {
        // A gap between them (a concave band's row): the run held so far is written now, as
        // it would have been at its own step (within the image, should it have shrunk since).
        const int32_t end = std::min(x1, image.width());
        if (x0 < end) {
          WriteRun(image, buffers, run.y, x0, end);
          image.MarkDirtyBounds({x0, run.y, end, run.y + 1});
          image.MarkDirtySpan(run.y, x0, end);
        }
        x0 = run.x0;
        x1 = run.x1;
      }
    }
  });
}

bool HoldsBands(const RenderBuffers& buffers) { return !buffers.held_box.Empty(); }

void SettleBands(Target& target, RenderBuffers& buffers) {
  if (!HoldsBands(buffers)) return;
  Image& image = target.hdc();
  // The image may have changed size since (its kept part stays where it was).
  const int32_t bottom = std::min(buffers.held_bottom, image.height());
  const int32_t width = image.width();
  image.MarkDirtyBounds(buffers.held_box);
  int32_t* const held_x0 = buffers.held_x0.data();
  int32_t* const held_x1 = buffers.held_x1.data();
  // The strips learn the bands' columns once per strip of rows.
  int32_t strip = -1;
  int32_t strip_y = 0;
  int32_t strip_left = 0;
  int32_t strip_right = 0;
  for (int32_t y = buffers.held_top; y < bottom; ++y) {
    const int32_t x0 = held_x0[y];
    const int32_t x1 = std::min(held_x1[y], width);
    if (x0 >= x1) continue;
    WriteRun(image, buffers, y, x0, x1);
    if (y / Image::kStripRows != strip) {
      if (strip >= 0) image.MarkDirtySpan(strip_y, strip_left, strip_right);
      strip = y / Image::kStripRows;
      strip_y = y;
      strip_left = x0;
      strip_right = x1;
    } else {
      strip_left = std::min(strip_left, x0);
      strip_right = std::max(strip_right, x1);
    }
  }
  if (strip >= 0) image.MarkDirtySpan(strip_y, strip_left, strip_right);
  std::fill(held_x0 + buffers.held_top, held_x0 + buffers.held_bottom, 0);
  std::fill(held_x1 + buffers.held_top, held_x1 + buffers.held_bottom, 0);
  buffers.held_box = {};
}

void RevealBand(int32_t i, Target& target, RenderBuffers& buffers, const SweepCurves& curves) {
  HoldBand(i, target, buffers, curves);
  SettleBands(target, buffers);
}

void FreeBuffers(RenderBuffers& buffers) {
  buffers.pattern = PatchTile{};
  buffers.held_x0 = {};
  buffers.held_x1 = {};
  buffers.held_box = {};
  buffers.wide = {};
  buffers.tile_x = {};
  buffers.tile_y = {};
}

}  // namespace quorvels
