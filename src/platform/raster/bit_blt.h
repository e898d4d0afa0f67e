#pragma once
// Block transfer with the raster operations the renderer uses.
#include <cstdint>

#include "platform/raster/image.h"

namespace quorvels {

// The operation codes are the system's own values.
enum class RasterOp : uint32_t {
  SRCCOPY = 0x00CC0020u,     // dest = source
  WHITENESS = 0x00FF0062u,   // dest = white; the source is ignored
  SRCAND = 0x008800C6u,      // dest = dest AND source
  NOTSRCCOPY = 0x00330008u,  // dest = NOT source
  SRCPAINT = 0x00EE0086u,    // dest = dest OR source
};

// Applies the operation to the cx x cy block at (x, y) of the destination, reading the block
// at (x_src, y_src) of the source. The block is clipped to the destination and, for the
// operations that read it, to the source; pixels whose source lies outside the source image
// are left alone. Source and destination may be the same image, overlapping or not. The
// changed region is marked dirty.
void BitBlt(Image& dest, int32_t x, int32_t y, int32_t cx, int32_t cy, const Image& source,
            int32_t x_src, int32_t y_src, RasterOp op);

}  // namespace quorvels
