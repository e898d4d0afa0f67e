/*
 * Paints a polygon's fill, then its outline over it so that the pen wins on shared pixels, and
 * marks the vertices' bounding box dirty.
 */
#include "platform/raster/polygon.h"

namespace quorvels {

void Polygon(Image& image, std::span<const POINT> points, Pixel brush, Pixel pen) {
  if (points.empty()) {
    return;
  }
  const PixelRect bounds = image.Bounds();
  // On a non-empty image, too many vertices throw here, before any pixel changes.
  FillPolygonSpans(points, bounds, [&](int32_t y, int32_t x0, int32_t x1) {
    std::fill(image.Row(y) + x0, image.Row(y) + x1, brush);
  });
  TracePolygonOutline(points, bounds, [&](int32_t x, int32_t y) { image.Row(y)[x] = pen; });
  int32_t left = points[0].x;
  int32_t right = points[0].x;
  int32_t top = points[0].y;
  int32_t bottom = points[0].y;
  for (const POINT& p : points) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  // Every drawn pixel lies within the vertices' bounding box.
  const int64_t r = static_cast<int64_t>(right) + 1;
  const int64_t b = static_cast<int64_t>(bottom) + 1;
  // Right and bottom are exclusive: x from 2 to 7 gives 2 and 8.
  image.MarkDirty({left, top, static_cast<int32_t>(std::min<int64_t>(r, INT32_MAX)),
                   static_cast<int32_t>(std::min<int64_t>(b, INT32_MAX))});
}

}  // namespace quorvels
