#pragma once
#include <cstdint>

#include "platform/raster/color.h"
#include "platform/raster/image.h"

namespace quorvels {

// Sets one pixel to a colour reference (red in the low byte); a pixel outside the image is
// ignored, as a drawing call clips it.
void SetPixel(Image& image, int32_t x, int32_t y, ColorRef color);

}  // namespace quorvels
