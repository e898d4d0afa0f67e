#pragma once
// A width x height image of 32-bit 0x00RRGGBB pixels. It remembers the region changed since
// the last TakeDirty, so a window presents only what changed.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/raster/color.h"
#include "platform/raster/geometry.h"

namespace quorvels {

class Image {
 public:
  Image() = default;
  Image(int32_t width, int32_t height, Pixel fill = kBlack);

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  PixelRect Bounds() const { return {0, 0, width_, height_}; }

  // Bounds-checked access; throws std::out_of_range.
  Pixel at(int32_t x, int32_t y) const;
  Pixel& at(int32_t x, int32_t y);

  // Unchecked row access for the drawing routines, which clip first.
  Pixel* Row(int32_t y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const Pixel* Row(int32_t y) const {
    return pixels_.data() + static_cast<std::size_t>(y) * width_;
  }
  std::span<const Pixel> Pixels() const { return pixels_; }

  void Fill(Pixel value);
  // Resizes, keeping the overlapping pixels and filling new ones; marks everything dirty.
  void Resize(int32_t width, int32_t height, Pixel fill);

  void MarkDirty(const PixelRect& region);
  // The changed region since the last call (clipped to the image), and forget it.
  PixelRect TakeDirty();
  PixelRect Dirty() const { return dirty_; }

  friend bool operator==(const Image& a, const Image& b) {
    return a.width_ == b.width_ && a.height_ == b.height_ && a.pixels_ == b.pixels_;
  }

 private:
  int32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<Pixel> pixels_;
  PixelRect dirty_{};
};

}  // namespace quorvels
