#pragma once
// Filling many pixels with one value. A clear writes a whole screen, far more than the caches
// hold, and the next pass reads none of it back: above a cache's worth the stores go straight
// to memory, so no line is first read in only to be overwritten.
#include <cstddef>

#include "platform/raster/color.h"

namespace quorvels {

void FillPixels(Pixel* pixels, std::size_t count, Pixel value);

// From this many pixels (4 MiB) on, FillPixels streams past the caches where it can.
inline constexpr std::size_t kStreamingFillPixels = std::size_t{1} << 20;

}  // namespace quorvels
