/*
 * Decodes a PNG from memory with libpng's simplified interface: read the header, check the size,
 * decode to packed RGB bytes, then build the pixels. The failure paths free libpng's state before
 * throwing.
 */
#include "platform/raster/png_reader.h"

#include <png.h>

#include <string>
#include <vector>

namespace quorvels {

Image DecodePng(std::span<const uint8_t> bytes) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()) == 0) {
    const std::string reason = png.message;
    png_image_free(&png);
    throw PngError("not a readable PNG: " + reason);
  }
  // Far beyond any screen; refusing it keeps a hostile header from asking for gigabytes.
  constexpr png_uint_32 kMaxSide = 32768;
  constexpr uint64_t kMaxPixels = uint64_t{1} << 27;
  // The side limit alone would allow 2^30 pixels, so the product has its own limit: 16384 x 8192
  // just passes. The check comes before the buffer is sized.
  if (png.width > kMaxSide || png.height > kMaxSide ||
      uint64_t{png.width} * png.height > kMaxPixels) {
    png_image_free(&png);
    throw PngError("PNG too large");
  }
  // Set before PNG_IMAGE_SIZE, which computes the buffer size from it.
  png.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr) == 0) {
    const std::string reason = png.message;
    png_image_free(&png);
    throw PngError("not a readable PNG: " + reason);
  }
  Image image(static_cast<int32_t>(png.width), static_cast<int32_t>(png.height));
  std::size_t i = 0;
  for (int32_t y = 0; y < image.height(); ++y) {
    Pixel* row = image.Row(y);
    for (int32_t x = 0; x < image.width(); ++x, i += 3) {
      // Bytes 0x12, 0x34, 0x56 become 0x123456. Rows have no padding, so i runs on from one to the
      // next.
      row[x] = (Pixel{rgb[i]} << 16) | (Pixel{rgb[i + 1]} << 8) | Pixel{rgb[i + 2]};
    }
  }
  return image;
}

}  // namespace quorvels
