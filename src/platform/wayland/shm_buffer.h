#pragma once
// A wl_shm buffer of 0x00RRGGBB pixels (the format XRGB8888 is exactly our pixel in memory):
// the memory a picture is drawn in is the memory the compositor shows, so the screen's picture
// is held once and a present names only the rectangles that changed.
#include <wayland-client.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/raster/pixel_store.h"

namespace quorvels::wayland {

class ShmBuffer {
 public:
  // A black buffer of width x height pixels; null when the memory or the pool cannot be made.
  static std::shared_ptr<ShmBuffer> Create(wl_shm* shm, int32_t width, int32_t height);
  ~ShmBuffer();
  ShmBuffer(const ShmBuffer&) = delete;
  ShmBuffer& operator=(const ShmBuffer&) = delete;

  wl_buffer* buffer() const { return buffer_; }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  Pixel* Data() const { return static_cast<Pixel*>(memory_); }
  std::size_t Size() const { return static_cast<std::size_t>(width_) * height_; }

 private:
  ShmBuffer() = default;

  wl_buffer* buffer_ = nullptr;
  void* memory_ = nullptr;
  std::size_t bytes_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
};

// An image's pixels in a buffer that a surface presents; the surface shares the buffer, so
// either may let go first.
class ShmPixelStore : public PixelStore {
 public:
  explicit ShmPixelStore(std::shared_ptr<ShmBuffer> buffer) : buffer_(std::move(buffer)) {}
  Pixel* Data() override { return buffer_->Data(); }
  std::size_t Size() const override { return buffer_->Size(); }
  // Fresh memory-file pages read as zero.
  bool StartsBlack() const override { return true; }
  const std::shared_ptr<ShmBuffer>& buffer() const { return buffer_; }

 private:
  std::shared_ptr<ShmBuffer> buffer_;
};

}  // namespace quorvels::wayland
