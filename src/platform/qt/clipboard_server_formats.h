#pragma once
// The picture a clipboard server offers, in the forms other programs ask for: the PNG bytes it
// was given and, made on first demand, a BMP file of the same pixels.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/raster/image.h"

namespace quorvels {

class ClipboardPicture {
 public:
  explicit ClipboardPicture(std::vector<uint8_t> png) : png_(std::move(png)) {}

  const std::vector<uint8_t>& Png() const { return png_; }
  // Throws PngError when the PNG cannot be read.
  const std::vector<uint8_t>& Bmp();

 private:
  std::vector<uint8_t> png_;
  std::optional<std::vector<uint8_t>> bmp_;
};

// A 24-bit bottom-up BMP file (file header and BITMAPINFOHEADER) of the image.
std::vector<uint8_t> EncodeBmp(const Image& image);

}  // namespace quorvels
