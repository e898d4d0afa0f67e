#pragma once
// The memory an image's pixels live in. By default the heap; a backend may hand an image
// memory that it presents from directly (an X shared-memory segment, a DIB section), so that
// what is drawn is what is shown and the picture is held once.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/raster/color.h"
#include "platform/raster/geometry.h"

namespace quorvels {

class PixelStore {
 public:
  virtual ~PixelStore() = default;
  // width x height pixels, row after row with no gap; valid as long as the store.
  virtual Pixel* Data() = 0;
  virtual std::size_t Size() const = 0;
  // Fresh memory reads as black (0) before anything is written, so an image need not touch it
  // to make it black.
  virtual bool StartsBlack() const = 0;

  // Set while the server holds the memory the image draws in (a present gave it away): the
  // image then asks for memory again (Reclaim) before its next write.
  bool Lent() const { return lent_; }
  // The memory to draw in from now on, with the same picture as before: Data() once the
  // server is done with it, else other memory that the store has brought up to date.
  // `unpresented` is what the image changed since its last present, which the server has not
  // been told of.
  virtual Pixel* Reclaim(const PixelRect& /*unpresented*/) {
    lent_ = false;
    return Data();
  }

 protected:
  void SetLent(bool lent) { lent_ = lent; }

 private:
  bool lent_ = false;
};

// Heap memory from the system's zeroed pages: a black image costs no writes until drawn on.
std::unique_ptr<PixelStore> NewHeapPixels(std::size_t count);

}  // namespace quorvels
