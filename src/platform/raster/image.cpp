#include "platform/raster/image.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace quorvels {

Image::Image(int32_t width, int32_t height, Pixel fill) : Image(width, height, fill, nullptr) {}

Image::Image(int32_t width, int32_t height, Pixel fill, std::unique_ptr<PixelStore> store)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      dirty_(Bounds()),
      strips_(static_cast<std::size_t>((height_ + kStripRows - 1) / kStripRows),
              StripSpan{0, width_}) {
  if (store == nullptr) store = NewHeapPixels(PixelCount());
  if (store->Size() < PixelCount()) {
    throw std::invalid_argument("pixel store smaller than the image");
  }
  store_ = std::move(store);
  data_ = store_->Data();
  // Fresh black memory is already what a black image holds: leave its pages untouched.
  if (fill != kBlack || !store_->StartsBlack()) std::fill(data_, data_ + PixelCount(), fill);
  uniform_ = fill;
}

Image::Image(const Image& other)
    : width_(other.width_),
      height_(other.height_),
      store_(NewHeapPixels(other.PixelCount())),
      data_(store_->Data()),
      dirty_(other.dirty_),
      strips_(other.strips_),
      uniform_(other.uniform_) {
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
      dirty_(std::exchange(other.dirty_, {})),
      strips_(std::move(other.strips_)),
      uniform_(std::exchange(other.uniform_, std::nullopt)) {}

Image& Image::operator=(Image&& other) noexcept {
  if (this != &other) {
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    store_ = std::move(other.store_);
    data_ = std::exchange(other.data_, nullptr);
    dirty_ = std::exchange(other.dirty_, {});
    strips_ = std::move(other.strips_);
    uniform_ = std::exchange(other.uniform_, std::nullopt);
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
  // Clearing twice to one colour (a new background, then Cls) writes the screen's worth once.
  if (uniform_ != value) std::fill(data_, data_ + PixelCount(), value);
  uniform_ = value;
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
  resized.uniform_ =
      (w == 0 || h == 0 || uniform_ == fill) ? std::optional<Pixel>(fill) : std::nullopt;
  *this = std::move(resized);
}

void Image::MarkDirty(const PixelRect& region) {
  const PixelRect r = region.Intersect(Bounds());
  if (r.Empty()) return;
  dirty_ = dirty_.Union(r);
  const int32_t last = (r.bottom - 1) / kStripRows;
  for (int32_t s = r.top / kStripRows; s <= last; ++s) {
    StripSpan& strip = strips_[static_cast<std::size_t>(s)];
    strip.left = std::min(strip.left, r.left);
    strip.right = std::max(strip.right, r.right);
  }
}

void Image::MarkDirtyBounds(const PixelRect& region) {
  dirty_ = dirty_.Union(region.Intersect(Bounds()));
}

void Image::ClearStrips() { std::fill(strips_.begin(), strips_.end(), StripSpan{}); }

PixelRect Image::TakeDirty() {
  const PixelRect taken = dirty_;
  dirty_ = {};
  ClearStrips();
  return taken;
}

std::vector<PixelRect> Image::DirtyParts() const {
  std::vector<PixelRect> parts;
  if (dirty_.Empty()) return parts;
  const int32_t first = dirty_.top / kStripRows;
  const int32_t last = (dirty_.bottom - 1) / kStripRows;
  // The strips' own area within the last part: a join is measured against what its strips
  // changed, so that joins one after another cannot pile up their slack.
  int64_t strips_area = 0;
  for (int32_t s = first; s <= last; ++s) {
    const StripSpan& strip = strips_[static_cast<std::size_t>(s)];
    if (strip.left >= strip.right) continue;
    const PixelRect piece =
        PixelRect{strip.left, s * kStripRows, strip.right, (s + 1) * kStripRows}.Intersect(dirty_);
    if (piece.Empty()) continue;
    const int64_t piece_area = int64_t{piece.Width()} * piece.Height();
    if (!parts.empty()) {
      // Joined with the part above when the join covers little that did not change.
      PixelRect& above = parts.back();
      const PixelRect joined = above.Union(piece);
      const int64_t area_joined = int64_t{joined.Width()} * joined.Height();
      if (above.bottom == piece.top && area_joined * 4 <= (strips_area + piece_area) * 5) {
        above = joined;
        strips_area += piece_area;
        continue;
      }
    }
    parts.push_back(piece);
    strips_area = piece_area;
  }
  return parts;
}

std::vector<PixelRect> Image::PartsToPresent(const PixelRect& region) const {
  std::vector<PixelRect> parts;
  if (region.Empty()) return parts;
  if (region == dirty_) parts = DirtyParts();
  if (parts.empty()) parts.push_back(region);
  return parts;
}

bool operator==(const Image& a, const Image& b) {
  return a.width_ == b.width_ && a.height_ == b.height_ &&
         std::equal(a.data_, a.data_ + a.PixelCount(), b.data_);
}

}  // namespace quorvels
