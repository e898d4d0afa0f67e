/*
 * Writes a single pixel and marks just its 1x1 rectangle dirty, right and bottom edges exclusive.
 */
#include "platform/raster/set_pixel.h"

namespace quorvels {

void SetPixel(Image& image, int32_t x, int32_t y, ColorRef color) {
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) {
    return;
  }
  image.Row(y)[x] = PixelFromColorRef(color);
  image.MarkDirty({x, y, x + 1, y + 1});
}

}  // namespace quorvels
