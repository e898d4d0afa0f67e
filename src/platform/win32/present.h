#pragma once
// Shows part of a persistent image in a window's drawing context. The image's 0x00RRGGBB
// pixels are what a 32-bit top-down DIB reads, so they go to the device as they are.
#include "platform/raster/image.h"
#include "platform/win32/win_api.h"

namespace quorvels::win32 {

// Copies the area (client pixels) from the image; what lies outside the image is black.
void PaintImage(HDC dc, const Image* image, const RECT& area);

// Copies the image's changed parts within `region` (its strips, when the region is what
// changed), not the region's whole box.
void PaintChanged(HDC dc, const Image& image, const PixelRect& region);

// A 32-bit top-down DIB header for rows of the given width.
BITMAPINFO TopDownDib(int32_t width, int32_t rows);

}  // namespace quorvels::win32
