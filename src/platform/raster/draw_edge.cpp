/*
 * Draws an etched frame as two one-pixel outlines, the highlight lying one pixel right of and
 * below the shadow, with Plot dropping each pixel outside the image.
 */
#include "platform/raster/draw_edge.h"

#include <stdexcept>

namespace quorvels {
namespace {

void Plot(Image& image, int32_t x, int32_t y, Pixel pixel) {
  if (x >= 0 && y >= 0 && x < image.width() && y < image.height()) {
    image.Row(y)[x] = pixel;
  }
}

// The outline of the rectangle with corners (x0, y0) and (x1, y1), both included.
void Outline(Image& image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, Pixel pixel) {
  // A rect one pixel wide gives x1 = x0 - 1 for both outlines, so nothing is drawn.
  if (x1 < x0 || y1 < y0) {
    return;
  }
  for (int32_t x = x0; x <= x1; ++x) {
    Plot(image, x, y0, pixel);
    Plot(image, x, y1, pixel);
  }
  for (int32_t y = y0; y <= y1; ++y) {
    Plot(image, x0, y, pixel);
    Plot(image, x1, y, pixel);
  }
}

}  // namespace

void DrawEdge(Image& image, const PixelRect& rect, int32_t edge, int32_t flags, ColorRef shadow,
              ColorRef highlight) {
  if (edge != EDGE_ETCHED || flags != BF_RECT) {
    throw std::invalid_argument("DrawEdge supports only EDGE_ETCHED with BF_RECT");
  }
  // The order matters: for (0, 0, 10, 10) the shadow spans 0 to 8 and the highlight 1 to 9, and
  // the highlight wins where they cross, at (8, 1) and (1, 8).
  Outline(image, rect.left, rect.top, rect.right - 2, rect.bottom - 2, PixelFromColorRef(shadow));
  Outline(image, rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1,
          PixelFromColorRef(highlight));
  image.MarkDirty(rect);
}

}  // namespace quorvels
