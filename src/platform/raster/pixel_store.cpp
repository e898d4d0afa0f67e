/*
 * Provides the default pixel memory: one zeroed heap block, owned by its store and freed with it.
 */
#include "platform/raster/pixel_store.h"

#include <cstdlib>
#include <new>

namespace quorvels {
namespace {

class HeapPixels : public PixelStore {
 public:
  // A count of zero still allocates one pixel, so a null pointer can only mean failure; Size()
  // reports zero all the same.
  explicit HeapPixels(std::size_t count)
      : count_(count),
        // calloc takes large blocks straight from zeroed pages instead of clearing them.
        pixels_(static_cast<Pixel*>(std::calloc(count == 0 ? 1 : count, sizeof(Pixel)))) {
    if (pixels_ == nullptr) throw std::bad_alloc();
  }
  ~HeapPixels() override { std::free(pixels_); }
  HeapPixels(const HeapPixels&) = delete;
  HeapPixels& operator=(const HeapPixels&) = delete;

  Pixel* Data() override { return pixels_; }
  std::size_t Size() const override { return count_; }
  // True only because calloc zeroes the block; Image skips its black fill on this answer.
  bool StartsBlack() const override { return true; }

 private:
  std::size_t count_;
  Pixel* pixels_;
};

}  // namespace

std::unique_ptr<PixelStore> NewHeapPixels(std::size_t count) {
  return std::make_unique<HeapPixels>(count);
}

}  // namespace quorvels
