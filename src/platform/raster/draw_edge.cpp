#include "platform/raster/draw_edge.h"

namespace quorvels {
namespace {

void Put(Image& image, int32_t x, int32_t y, Pixel colour) {
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return;
  image.Row(y)[x] = colour;
}

// One rectangle of lines: top and left in `top_left`, then bottom and right in
// `bottom_right`, which take the two corners they share with the first pair.
void DrawLines(Image& image, const PixelRect& r, Pixel top_left, Pixel bottom_right) {
  if (r.Empty()) return;
  for (int32_t x = r.left; x < r.right; ++x) Put(image, x, r.top, top_left);
  for (int32_t y = r.top; y < r.bottom; ++y) Put(image, r.left, y, top_left);
  for (int32_t x = r.left; x < r.right; ++x) Put(image, x, r.bottom - 1, bottom_right);
  for (int32_t y = r.top; y < r.bottom; ++y) Put(image, r.right - 1, y, bottom_right);
}

}  // namespace

void DrawEdgeEtched(Image& image, const PixelRect& rect, Pixel shadow, Pixel highlight) {
  DrawLines(image, rect, shadow, highlight);
  DrawLines(image, {rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1}, highlight,
            shadow);
  image.MarkDirty(rect);
}

}  // namespace quorvels
