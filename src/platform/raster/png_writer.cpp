/*
 * Flattens the image into one packed RGB buffer and passes it to libpng's simplified write API
 * twice, once for the size and once for the bytes. Both calls share one png_image, and a failure
 * of either becomes a PngError carrying libpng's message.
 */
#include "platform/raster/png_writer.h"

#include <png.h>

#include <string>

namespace quorvels {
namespace {

constexpr std::size_t kBytesPerPixel = 3;

// The encoder wants packed RGB rows; our pixels are 0x00RRGGBB words.
std::vector<uint8_t> PackedRgb(const Image& image) {
  // The cast comes first so that the whole product is computed in std::size_t.
  std::vector<uint8_t> rgb(static_cast<std::size_t>(image.width()) * image.height() *
                           kBytesPerPixel);
  std::size_t o = 0;
  for (const Pixel p : image.Pixels()) {
    // Red goes first: 0x00112233 becomes the bytes 11, 22, 33.
    rgb[o++] = static_cast<uint8_t>(p >> 16);
    rgb[o++] = static_cast<uint8_t>(p >> 8);
    rgb[o++] = static_cast<uint8_t>(p);
  }
  return rgb;
}

}  // namespace

std::vector<uint8_t> EncodePng(const Image& image, PngCompression compression) {
  // Checked before packing, where a negative size cast to std::size_t would ask for a huge buffer.
  if (image.width() <= 0 || image.height() <= 0) throw PngError("an empty image has no PNG form");
  const std::vector<uint8_t> rgb = PackedRgb(image);

  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width());
  png.height = static_cast<png_uint_32>(image.height());
  png.format = PNG_FORMAT_RGB;
  if (compression == PngCompression::kFast) png.flags = PNG_IMAGE_FLAG_FAST;
  const auto stride =
      static_cast<png_int_32>(static_cast<std::size_t>(image.width()) * kBytesPerPixel);

  // First call measures, second call writes.
  png_alloc_size_t size = 0;
  if (png_image_write_to_memory(&png, nullptr, &size, 0, rgb.data(), stride, nullptr) == 0) {
    const std::string reason = png.message;
    png_image_free(&png);
    throw PngError("PNG encoding failed: " + reason);
  }
  std::vector<uint8_t> out(size);
  if (png_image_write_to_memory(&png, out.data(), &size, 0, rgb.data(), stride, nullptr) == 0) {
    const std::string reason = png.message;
    png_image_free(&png);
    throw PngError("PNG encoding failed: " + reason);
  }
  // The second call leaves the number of bytes written in size.
  out.resize(size);
  return out;
}

}  // namespace quorvels
