/*
 * Clips the requested block in 64-bit arithmetic, first to the destination and then, for
 * operations that read it, to the source, and combines what is left pixel by pixel. BitBlt does
 * the clipping and picks the operation; ApplyRows gets the finished block with a small combining
 * function and does no bounds checks of its own. The block is marked dirty once, after its pixels
 * are written.
 */
#include "platform/raster/bit_blt.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace quorvels {
namespace {

// 64-bit corners, so blocks near the 32-bit limits clip instead of overflowing.
struct Span64 {
  int64_t begin;
  int64_t end;
};

Span64 Clip(int64_t begin, int64_t end, int64_t limit) {
  return {std::max<int64_t>(begin, 0), std::min<int64_t>(end, limit)};
}

template <typename Combine>
void ApplyRows(Image& dest, int32_t left, int32_t top, int32_t width, int32_t height,
               const Image& source, int32_t src_left, int32_t src_top, Combine combine) {
  // When both are the same image and the blocks overlap, read a copy of the source block
  // first so that no pixel is read after it was written.
  // The same block in place needs no copy: each pixel is read just before it is written.
  const bool same = &dest == &source && !(left == src_left && top == src_top);
  // Filled for any other block of the same image, without testing for a real overlap; otherwise it
  // stays empty.
  std::vector<Pixel> copy;
  if (same) {
    copy.resize(static_cast<std::size_t>(width) * height);
    for (int32_t r = 0; r < height; ++r) {
      const Pixel* from = source.Row(src_top + r) + src_left;
      std::copy(from, from + width, copy.begin() + static_cast<std::ptrdiff_t>(r) * width);
    }
  }
  for (int32_t r = 0; r < height; ++r) {
    // The writable Row also makes the image forget it is uniform, so a later Fill in its old
    // colour does write.
    Pixel* to = dest.Row(top + r) + left;
    const Pixel* from = same ? copy.data() + static_cast<std::ptrdiff_t>(r) * width
                             : source.Row(src_top + r) + src_left;
    for (int32_t c = 0; c < width; ++c) {
      to[c] = combine(to[c], from[c]);
    }
  }
}

}  // namespace

void BitBlt(Image& dest, int32_t x, int32_t y, int32_t cx, int32_t cy, const Image& source,
            int32_t x_src, int32_t y_src, RasterOp op) {
  if (cx <= 0 || cy <= 0) {
    return;
  }
  Span64 cols = Clip(x, static_cast<int64_t>(x) + cx, dest.width());
  Span64 rows = Clip(y, static_cast<int64_t>(y) + cy, dest.height());
  const bool reads_source = op != RasterOp::WHITENESS;
  if (reads_source) {
    // Keep only the part whose source pixels exist.
    const int64_t dx = static_cast<int64_t>(x_src) - x;
    const int64_t dy = static_cast<int64_t>(y_src) - y;
    // Destination column c reads source column c + dx. With x = 10 and x_src = -3, dx is -13, so
    // the first column with a source pixel is 13 and src_left below becomes 0.
    cols.begin = std::max(cols.begin, -dx);
    cols.end = std::min(cols.end, source.width() - dx);
    rows.begin = std::max(rows.begin, -dy);
    rows.end = std::min(rows.end, source.height() - dy);
  }
  // A block wholly outside comes out of Clip with its end below its begin, so this test is more
  // than equality. Past it the destination values lie within the image and fit in 32 bits.
  if (cols.end <= cols.begin || rows.end <= rows.begin) {
    return;
  }
  const auto left = static_cast<int32_t>(cols.begin);
  const auto top = static_cast<int32_t>(rows.begin);
  const auto width = static_cast<int32_t>(cols.end - cols.begin);
  const auto height = static_cast<int32_t>(rows.end - rows.begin);
  // For WHITENESS the source was not clipped, so these two values mean nothing there and are not
  // used.
  const auto src_left = static_cast<int32_t>(cols.begin + (static_cast<int64_t>(x_src) - x));
  const auto src_top = static_cast<int32_t>(rows.begin + (static_cast<int64_t>(y_src) - y));

  switch (op) {
    case RasterOp::WHITENESS:
      for (int32_t r = 0; r < height; ++r) {
        Pixel* to = dest.Row(top + r) + left;
        std::fill(to, to + width, kWhite);
      }
      break;
    case RasterOp::SRCCOPY:
      ApplyRows(dest, left, top, width, height, source, src_left, src_top,
                [](Pixel, Pixel s) { return s; });
      break;
    case RasterOp::SRCAND:
      ApplyRows(dest, left, top, width, height, source, src_left, src_top,
                [](Pixel d, Pixel s) { return d & s; });
      break;
    case RasterOp::NOTSRCCOPY:
      // The mask keeps the top byte zero: source 0x00FF0000 gives 0x0000FFFF, not 0xFF00FFFF.
      ApplyRows(dest, left, top, width, height, source, src_left, src_top,
                [](Pixel, Pixel s) { return ~s & kWhite; });
      break;
    case RasterOp::SRCPAINT:
      ApplyRows(dest, left, top, width, height, source, src_left, src_top,
                [](Pixel d, Pixel s) { return d | s; });
      break;
    default:
      // Thrown before any pixel changes, but an empty or fully clipped block has already returned
      // without checking the operation.
      throw std::invalid_argument("unsupported raster operation");
  }
  dest.MarkDirty({left, top, left + width, top + height});
}

}  // namespace quorvels
