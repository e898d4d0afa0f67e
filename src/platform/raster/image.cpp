#include "platform/raster/image.h"

#include <algorithm>
#include <stdexcept>

namespace quorvels {

Image::Image(int32_t width, int32_t height, Pixel fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * height_, fill),
      dirty_(Bounds()) {}

Pixel Image::at(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) throw std::out_of_range("pixel outside image");
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

Pixel& Image::at(int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) throw std::out_of_range("pixel outside image");
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Image::Fill(Pixel value) {
  std::fill(pixels_.begin(), pixels_.end(), value);
  MarkDirty(Bounds());
}

void Image::Resize(int32_t width, int32_t height, Pixel fill) {
  Image resized(width, height, fill);
  const int32_t w = std::min(width_, resized.width_);
  const int32_t h = std::min(height_, resized.height_);
  for (int32_t y = 0; y < h; ++y) std::copy(Row(y), Row(y) + w, resized.Row(y));
  *this = std::move(resized);
}

void Image::MarkDirty(const PixelRect& region) {
  dirty_ = dirty_.Union(region.Intersect(Bounds()));
}

PixelRect Image::TakeDirty() {
  const PixelRect taken = dirty_;
  dirty_ = {};
  return taken;
}

}  // namespace quorvels
