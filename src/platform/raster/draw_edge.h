#pragma once
// The etched edge of a frame: a sunken outer line and a raised inner one, as dialogs draw
// group boxes.
#include "platform/raster/color.h"
#include "platform/raster/geometry.h"
#include "platform/raster/image.h"

namespace quorvels {

// Draws the edge just inside rect (right and bottom exclusive), clipped to the image. The
// outer line is shadow at the top and left and highlight at the bottom and right; the inner
// line, one pixel further in, the other way round. The corners at the bottom left and the
// top right belong to the bottom and right lines.
void DrawEdgeEtched(Image& image, const PixelRect& rect, Pixel shadow, Pixel highlight);

}  // namespace quorvels
