/*
 * Builds a BMP in one zero-filled buffer: Put16 and Put32 store header fields low byte first at
 * fixed offsets, so the result does not depend on the host's byte order. ClipboardPicture::Bmp
 * decodes the stored PNG, passes it through EncodeBmp and keeps the bytes for later calls.
 */
#include "platform/qt/clipboard_server_formats.h"

#include "platform/raster/png_reader.h"

namespace quorvels {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr int32_t kPixelsPerMetre = 2835;  // 72 dpi

void Put16(std::vector<uint8_t>& out, std::size_t at, uint32_t v) {
  out[at] = static_cast<uint8_t>(v);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}

void Put32(std::vector<uint8_t>& out, std::size_t at, uint32_t v) {
  Put16(out, at, v & 0xFFFFu);
  Put16(out, at + 2, v >> 16);
}

}  // namespace

std::vector<uint8_t> EncodeBmp(const Image& image) {
  const auto width = static_cast<std::size_t>(image.width());
  const auto height = static_cast<std::size_t>(image.height());
  // A width of 5 needs 15 bytes, and (15 + 3) & ~3 gives 16, so each row ends in one padding byte.
  const std::size_t row_bytes = (width * 3 + 3) & ~std::size_t{3};  // rows pad to 4 bytes
  const std::size_t offset = kFileHeaderSize + kInfoHeaderSize;
  // The zero fill matters: padding and the header fields not set below, such as compression (0,
  // none), rely on it.
  std::vector<uint8_t> out(offset + row_bytes * height);

  out[0] = 'B';
  out[1] = 'M';
  Put32(out, 2, static_cast<uint32_t>(out.size()));
  Put32(out, 10, static_cast<uint32_t>(offset));
  Put32(out, 14, kInfoHeaderSize);
  Put32(out, 18, static_cast<uint32_t>(width));
  Put32(out, 22, static_cast<uint32_t>(height));  // positive: the bottom row comes first
  Put16(out, 26, 1);                              // planes
  Put16(out, 28, 24);                             // bits per pixel
  Put32(out, 34, static_cast<uint32_t>(row_bytes * height));
  Put32(out, 38, kPixelsPerMetre);
  Put32(out, 42, kPixelsPerMetre);

  for (std::size_t y = 0; y < height; ++y) {
    const Pixel* row = image.Row(static_cast<int32_t>(height - 1 - y));
    std::size_t o = offset + y * row_bytes;
    for (std::size_t x = 0; x < width; ++x) {
      out[o++] = static_cast<uint8_t>(row[x]);        // blue
      out[o++] = static_cast<uint8_t>(row[x] >> 8);   // green
      out[o++] = static_cast<uint8_t>(row[x] >> 16);  // red
    }
  }
  return out;
}

const std::vector<uint8_t>& ClipboardPicture::Bmp() {
  // If decoding throws, bmp_ stays empty and the next call tries again.
  if (!bmp_) bmp_ = EncodeBmp(DecodePng(png_));
  return *bmp_;
}

}  // namespace quorvels
