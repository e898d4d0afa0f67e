#pragma once
// The etched frame of the configuration dialog.
#include <cstdint>

#include "platform/raster/color.h"
#include "platform/raster/geometry.h"
#include "platform/raster/image.h"

namespace quorvels {

inline constexpr int32_t EDGE_ETCHED = 6;
inline constexpr int32_t BF_RECT = 15;

// Draws an edge around rect (right and bottom exclusive). Only EDGE_ETCHED with BF_RECT is
// supported (std::invalid_argument otherwise): a one-pixel rectangle outline in the shadow
// colour through (left, top) and (right - 2, bottom - 2), then one in the highlight colour
// through (left + 1, top + 1) and (right - 1, bottom - 1), drawn over it. A rect narrower or
// lower than 2 pixels draws what of this fits. Clipped to the image; marks it dirty.
void DrawEdge(Image& image, const PixelRect& rect, int32_t edge, int32_t flags, ColorRef shadow,
              ColorRef highlight);

}  // namespace quorvels
