#include "platform/raster/image.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "platform/raster/fill_pixels.h"

namespace quorvels {

Image::Image(int32_t width, int32_t height, Pixel fill) : Image(width, height, fill, nullptr) {}

Image::Image(int32_t width, int32_t height, Pixel fill, std::unique_ptr<PixelStore> store)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      dirty_(Bounds()),
      strips_(static_cast<std::size_t>((height_ + kStripRows - 1) / kStripRows)) {
  if (store == nullptr) store = NewHeapPixels(PixelCount());
  if (store->Size() < PixelCount()) {
    throw std::invalid_argument("pixel store smaller than the image");
  }
  store_ = std::move(store);
  data_ = store_->Data();
  // Fresh black memory is already what a black image holds: leave its pages untouched.
  if (fill != kBlack || !store_->StartsBlack()) std::fill(data_, data_ + PixelCount(), fill);
  uniform_ = fill;
  filled_ = fill;
}

Image::Image(const Image& other)
    : width_(other.width_),
      height_(other.height_),
      store_(NewHeapPixels(other.PixelCount())),
      data_(store_->Data()),
      dirty_(other.dirty_),
      strips_(other.strips_),
      uniform_(other.uniform_),
      filled_(other.filled_) {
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
      uniform_(std::exchange(other.uniform_, std::nullopt)),
      filled_(std::exchange(other.filled_, std::nullopt)) {}

Image& Image::operator=(Image&& other) noexcept {
  if (this != &other) {
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    store_ = std::move(other.store_);
    data_ = std::exchange(other.data_, nullptr);
    dirty_ = std::exchange(other.dirty_, {});
    strips_ = std::move(other.strips_);
    uniform_ = std::exchange(other.uniform_, std::nullopt);
    filled_ = std::exchange(other.filled_, std::nullopt);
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
  if (store_ != nullptr && store_->Lent()) Reclaim();
  // Clearing twice to one colour (a new background, then Cls) writes the screen's worth once.
  if (uniform_ != value) FillPixels(data_, PixelCount(), value);
  uniform_ = value;
  // What was drawn before is gone: from here on the strips hold only what is drawn on the fill.
  dirty_ = Bounds();
  ClearStrips();
  filled_ = value;
}

void Image::Resize(int32_t width, int32_t height, Pixel fill, std::unique_ptr<PixelStore> store) {
  Image resized(width, height, kBlack, std::move(store));
  const int32_t w = std::min(width_, resized.width_);
  const int32_t h = std::min(height_, resized.height_);
  // Each new pixel is written once: the kept part from the old image, the rest with the fill.
  for (int32_t y = 0; y < resized.height_; ++y) {
    Pixel* row = resized.Row(y);
    const int32_t kept = y < h ? w : 0;
    // Read through a const view: writable rows would make the old image forget it is uniform.
    const Image& old = *this;
    if (kept > 0) std::copy(old.Row(y), old.Row(y) + kept, row);
    if (fill != kBlack || !resized.store_->StartsBlack()) {
      std::fill(row + kept, row + resized.width_, fill);
    }
  }
  resized.uniform_ =
      (w == 0 || h == 0 || uniform_ == fill) ? std::optional<Pixel>(fill) : std::nullopt;
  // Filled, as its constructor says, only where nothing of another colour was kept.
  resized.filled_ = resized.uniform_;
  if (!resized.filled_) resized.MarkDirty(resized.Bounds());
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
  filled_.reset();
  return taken;
}

std::vector<PixelRect> Image::DirtyParts(int64_t part_cost) const {
  if (dirty_.Empty()) return {};
  if (filled_) return {dirty_};
  return DrawnParts(part_cost);
}

std::vector<PixelRect> Image::DrawnParts(int64_t part_cost) const {
  std::vector<PixelRect> pieces;
  if (dirty_.Empty()) return pieces;
  const int32_t first = dirty_.top / kStripRows;
  const int32_t last = (dirty_.bottom - 1) / kStripRows;
  for (int32_t s = first; s <= last; ++s) {
    const StripSpan& strip = strips_[static_cast<std::size_t>(s)];
    if (strip.left >= strip.right) continue;
    const PixelRect piece =
        PixelRect{strip.left, s * kStripRows, strip.right, (s + 1) * kStripRows}.Intersect(dirty_);
    if (!piece.Empty()) pieces.push_back(piece);
  }
  const auto area_of = [](const PixelRect& r) { return int64_t{r.Width()} * r.Height(); };
  const int64_t cost_per_part = std::max<int64_t>(part_cost, 0);
  // The cheapest cover by runs of neighbouring strips, a part each: best[j] is the least cost
  // (pixels plus cost_per_part a part) of the first j pieces, whose last part starts at
  // start[j].
  const std::size_t n = pieces.size();
  std::vector<int64_t> best(n + 1, INT64_MAX);
  std::vector<std::size_t> start(n + 1, 0);
  best[0] = 0;
  for (std::size_t j = 1; j <= n; ++j) {
    const int32_t bottom = pieces[j - 1].bottom;
    int32_t left = pieces[j - 1].left;
    int32_t right = pieces[j - 1].right;
    int64_t own = 0;  // what the part's strips changed
    for (std::size_t i = j; i-- > 0;) {
      const PixelRect& piece = pieces[i];
      if (i + 1 < j && piece.bottom != pieces[i + 1].top) break;  // unchanged rows between
      left = std::min(left, piece.left);
      right = std::max(right, piece.right);
      own += area_of(piece);
      const int64_t area = int64_t{right - left} * (bottom - piece.top);
      // A part only grows as it reaches further up: once it alone costs the best, none will.
      if (area + cost_per_part >= best[j]) break;
      // Joins one after another must not pile up their slack.
      if (area * 4 > own * 5) continue;
      if (best[i] + cost_per_part + area < best[j]) {
        best[j] = best[i] + cost_per_part + area;
        start[j] = i;
      }
    }
  }
  std::vector<PixelRect> parts;
  for (std::size_t j = n; j > 0; j = start[j]) {
    PixelRect part{};
    for (std::size_t k = start[j]; k < j; ++k) part = part.Union(pieces[k]);
    parts.push_back(part);
  }
  std::reverse(parts.begin(), parts.end());
  return parts;
}

std::vector<PixelRect> Image::PartsToPresent(const PixelRect& region, int64_t part_cost) const {
  std::vector<PixelRect> parts;
  if (region.Empty()) return parts;
  if (region == dirty_) parts = DirtyParts(part_cost);
  if (parts.empty()) parts.push_back(region);
  return parts;
}

Image::Presentation Image::PresentationOf(const PixelRect& region, int64_t part_cost) const {
  if (filled_ && !region.Empty() && region == dirty_) return {filled_, DrawnParts(part_cost)};
  return {std::nullopt, PartsToPresent(region, part_cost)};
}

bool operator==(const Image& a, const Image& b) {
  return a.width_ == b.width_ && a.height_ == b.height_ &&
         std::equal(a.data_, a.data_ + a.PixelCount(), b.data_);
}

}  // namespace quorvels
