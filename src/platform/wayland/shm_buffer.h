#pragma once
// wl_shm buffers of 0x00RRGGBB pixels (the format XRGB8888 is exactly our pixel in memory):
// the memory a picture is drawn in is the memory the compositor shows, and a present names
// only the rectangles that changed. The compositor may read a buffer until it releases it, so
// an image's pixels are a chain of them (SwapPixels): a second is drawn in only while the
// compositor still holds the first.
#include <wayland-client.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/raster/pixel_store.h"
#include "platform/raster/swap_pixels.h"

namespace quorvels::wayland {

// Where the buffers' releases are queued apart from every other event, so that a write
// waiting for one dispatches nothing else (no output removal or input in mid-drawing).
class ReleaseQueue {
 public:
  explicit ReleaseQueue(wl_display* display);
  ~ReleaseQueue();
  ReleaseQueue(const ReleaseQueue&) = delete;
  ReleaseQueue& operator=(const ReleaseQueue&) = delete;

  wl_event_queue* queue() const { return queue_; }
  // Dispatches the releases that came, reading the socket for up to `timeout_ms` when none
  // had; false once the connection has failed.
  bool Await(int timeout_ms);

 private:
  wl_display* display_;
  wl_event_queue* queue_;
};

class ShmBuffer : public SwapBuffer {
 public:
  // A black buffer of width x height pixels, its release told on `releases` (null: the
  // default queue); null when the memory or the pool cannot be made.
  static std::shared_ptr<ShmBuffer> Create(wl_shm* shm, int32_t width, int32_t height,
                                           std::shared_ptr<ReleaseQueue> releases = nullptr);
  ~ShmBuffer() override;

  wl_buffer* buffer() const { return buffer_; }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  Pixel* Memory() override { return static_cast<Pixel*>(memory_); }
  std::size_t Size() const { return static_cast<std::size_t>(width_) * height_; }

 private:
  ShmBuffer() = default;
  static void OnRelease(void* data, wl_buffer* buffer);

  std::shared_ptr<ReleaseQueue> releases_;  // outlives the proxy on it
  wl_buffer* buffer_ = nullptr;
  void* memory_ = nullptr;
  std::size_t bytes_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
};

// An image's pixels in a chain of buffers that a surface presents; the surface shares the
// buffer it shows, so either may let go first.
std::unique_ptr<SwapPixels> NewShmPixels(wl_display* display, wl_shm* shm, int32_t width,
                                         int32_t height);

// The buffer of the chain that the image draws in now.
std::shared_ptr<ShmBuffer> CurrentBuffer(const SwapPixels& pixels);

}  // namespace quorvels::wayland
