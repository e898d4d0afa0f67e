#include "platform/raster/image.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace quorvels {

Image::Image(int32_t width, int32_t height, Pixel fill) : Image(width, height, fill, nullptr) {}

Image::Image(int32_t width, int32_t height, Pixel fill, std::unique_ptr<PixelStore> store)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), dirty_(Bounds()) {
  if (store == nullptr) store = NewHeapPixels(PixelCount());
  if (store->Size() < PixelCount()) {
    throw std::invalid_argument("pixel store smaller than the image");
  }
  store_ = std::move(store);
  data_ = store_->Data();
  // Fresh black memory is already what a black image holds: leave its pages untouched.
  if (fill != kBlack || !store_->StartsBlack()) std::fill(data_, data_ + PixelCount(), fill);
}

Image::Image(const Image& other)
    : width_(other.width_),
      height_(other.height_),
      store_(NewHeapPixels(other.PixelCount())),
      data_(store_->Data()),
      dirty_(other.dirty_) {
  std::copy(other.data_, other.data_ + other.PixelCount(), data_);
}

Image& Image::operator=(const Image& other) {
  if (this != &other) *this = Image(other);
  return *this;
}

Image::Image(Image&& other) noexcept
    : width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      store_(std::move(other.store_)),
      data_(std::exchange(other.data_, nullptr)),
      dirty_(std::exchange(other.dirty_, {})) {}

Image& Image::operator=(Image&& other) noexcept {
  if (this != &other) {
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    store_ = std::move(other.store_);
    data_ = std::exchange(other.data_, nullptr);
    dirty_ = std::exchange(other.dirty_, {});
  }
  return *this;
}

Pixel Image::at(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) throw std::out_of_range("pixel outside image");
  return Row(y)[x];
}

Pixel& Image::at(int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) throw std::out_of_range("pixel outside image");
  return Row(y)[x];
}

void Image::Fill(Pixel value) {
  std::fill(data_, data_ + PixelCount(), value);
  MarkDirty(Bounds());
}

void Image::Resize(int32_t width, int32_t height, Pixel fill, std::unique_ptr<PixelStore> store) {
  Image resized(width, height, kBlack, std::move(store));
  const int32_t w = std::min(width_, resized.width_);
  const int32_t h = std::min(height_, resized.height_);
  // Each new pixel is written once: the kept part from the old image, the rest with the fill.
  for (int32_t y = 0; y < resized.height_; ++y) {
    Pixel* row = resized.Row(y);
    const int32_t kept = y < h ? w : 0;
    if (kept > 0) std::copy(Row(y), Row(y) + kept, row);
    if (fill != kBlack || !resized.store_->StartsBlack()) {
      std::fill(row + kept, row + resized.width_, fill);
    }
  }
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

bool operator==(const Image& a, const Image& b) {
  return a.width_ == b.width_ && a.height_ == b.height_ &&
         std::equal(a.data_, a.data_ + a.PixelCount(), b.data_);
}

}  // namespace quorvels
