#pragma once
// A width x height image of 32-bit 0x00RRGGBB pixels. It remembers the region changed since
// the last TakeDirty, so a window presents only what changed: as one bounding rectangle, and
// finer, row strip by row strip, so that a thin slanted band does not cost its whole box; and
// whether the whole image was filled with one colour since, which a display server paints
// without reading a pixel. Its pixels live in a PixelStore: the heap by default, or memory a
// backend presents from.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/raster/color.h"
#include "platform/raster/geometry.h"
#include "platform/raster/pixel_store.h"

namespace quorvels {

class Image {
 public:
  Image() = default;
  Image(int32_t width, int32_t height, Pixel fill = kBlack);
  // Over the given store, which must hold width x height pixels (std::invalid_argument
  // otherwise); a null store means the heap.
  Image(int32_t width, int32_t height, Pixel fill, std::unique_ptr<PixelStore> store);
  // A copy holds its pixels on the heap, whatever the original's store.
  Image(const Image& other);
  Image& operator=(const Image& other);
  Image(Image&& other) noexcept;
  Image& operator=(Image&& other) noexcept;
  ~Image() = default;

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  PixelRect Bounds() const { return {0, 0, width_, height_}; }

  // Bounds-checked access; throws std::out_of_range.
  Pixel at(int32_t x, int32_t y) const;
  Pixel& at(int32_t x, int32_t y);

  // Unchecked row access for the drawing routines, which clip first.
  Pixel* Row(int32_t y) {
    if (store_ != nullptr && store_->Lent()) [[unlikely]] {
      Reclaim();
    }
    uniform_.reset();
    return data_ + static_cast<std::size_t>(y) * width_;
  }
  const Pixel* Row(int32_t y) const { return data_ + static_cast<std::size_t>(y) * width_; }
  std::span<const Pixel> Pixels() const { return {data_, PixelCount()}; }

  // Where the pixels live: a backend finds its own memory here to present from it.
  const PixelStore* Store() const { return store_.get(); }
  PixelStore* Store() { return store_.get(); }

  // Draws from now on in memory the server does not hold (the store's Reclaim), now rather
  // than at the next write.
  void ReclaimPixels() {
    if (store_ != nullptr) Reclaim();
  }

  void Fill(Pixel value);
  // Resizes, keeping the overlapping pixels and filling new ones; marks everything dirty. The
  // new pixels go into the given store (null: the heap), which must hold width x height.
  void Resize(int32_t width, int32_t height, Pixel fill,
              std::unique_ptr<PixelStore> store = nullptr);

  void MarkDirty(const PixelRect& region);
  // For a drawing that marks its pixels span by span: the changed region grows by `region`,
  // but the strips only by the spans given to MarkDirtySpan.
  void MarkDirtyBounds(const PixelRect& region);
  // Pixels x0 <= x < x1 of row y changed (within the image; the caller has clipped).
  void MarkDirtySpan(int32_t y, int32_t x0, int32_t x1) {
    StripSpan& strip = strips_[static_cast<std::size_t>(y / kStripRows)];
    strip.left = std::min(strip.left, x0);
    strip.right = std::max(strip.right, x1);
  }
  // The changed region since the last call (clipped to the image), and forget it.
  PixelRect TakeDirty();
  PixelRect Dirty() const { return dirty_; }
  // The changed parts, a few rectangles within Dirty() that hold every changed pixel: strips
  // of rows with what changed in them, neighbours joined where a part fewer is worth more than
  // what the join adds (`part_cost` pixels), and never to more than a quarter over what their
  // strips changed. After a fill, the whole image.
  std::vector<PixelRect> DirtyParts(int64_t part_cost = kPartCost) const;

  // What a window presents of `region` (within Dirty()): the changed parts when the region
  // is just what changed, so a slanted band costs its strips and not its box; else the region.
  std::vector<PixelRect> PartsToPresent(const PixelRect& region,
                                        int64_t part_cost = kPartCost) const;

  // The same for a backend that can paint a solid colour: when the region is what changed and
  // the whole image was filled since the last TakeDirty, `fill` is that colour and `parts` hold
  // only what was drawn on it after; else no fill and PartsToPresent(region).
  struct Presentation {
    std::optional<Pixel> fill;
    std::vector<PixelRect> parts;
  };
  Presentation PresentationOf(const PixelRect& region, int64_t part_cost = kPartCost) const;

  static constexpr int32_t kStripRows = 16;
  // What one more part costs a backend, in pixels copied, unless it knows better: dear enough
  // that a slanted band comes in about as many parts as a plain join of neighbours made.
  static constexpr int64_t kPartCost = 4096;

  friend bool operator==(const Image& a, const Image& b);

 private:
  std::size_t PixelCount() const { return static_cast<std::size_t>(width_) * height_; }
  void ClearStrips();
  // Memory to write in: the server may still hold what the image drew in before.
  void Reclaim() { data_ = store_->Reclaim(dirty_); }
  // The strips' parts: what was drawn since the last TakeDirty or fill.
  std::vector<PixelRect> DrawnParts(int64_t part_cost) const;

  // Columns changed in one strip of rows; empty while left >= right.
  struct StripSpan {
    int32_t left = INT32_MAX;
    int32_t right = INT32_MIN;
  };

  int32_t width_ = 0;
  int32_t height_ = 0;
  std::unique_ptr<PixelStore> store_;
  Pixel* data_ = nullptr;
  PixelRect dirty_{};
  std::vector<StripSpan> strips_;
  // Every pixel has this value: filled so, and not handed out for writing since.
  std::optional<Pixel> uniform_;
  // The whole image was filled with this value since the last TakeDirty; the strips hold only
  // what was drawn after.
  std::optional<Pixel> filled_;
};

}  // namespace quorvels
