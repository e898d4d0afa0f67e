#pragma once
// PNG encoding of a raster image, in memory. Pixels are written as 8-bit RGB; the unused top
// byte of each pixel is dropped, so the file has no alpha channel.
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/raster/image.h"

namespace quorvels {

class PngError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class PngCompression {
  kSmall,  // for files that are kept
  kFast,   // for the clipboard, where the user waits on it
};

// Throws PngError for an empty image or when the encoder fails.
std::vector<uint8_t> EncodePng(const Image& image,
                               PngCompression compression = PngCompression::kSmall);

}  // namespace quorvels
