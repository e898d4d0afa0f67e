#pragma once
#include "platform/raster/color.h"
#include "platform/ui/random_source.h"

namespace quorvels {

// A first background: three draws, red, then green, then blue, each channel floor(u x 256)
// in single precision, so 0 to 255.
ColorRef RandomBackColor(RandomSource& random);

}  // namespace quorvels
