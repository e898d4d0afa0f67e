#pragma once
// PNG decoding into a raster image (any PNG colour type; alpha is dropped).
#include <cstdint>
#include <span>

#include "platform/raster/image.h"
#include "platform/raster/png_writer.h"

namespace quorvels {

// Throws PngError when the bytes are not a readable PNG.
Image DecodePng(std::span<const uint8_t> bytes);

}  // namespace quorvels
