/*
 * Puts an image's pixels in memory that the compositor maps too, and hears when it has finished
 * reading them. NewShmPixels makes a ShmServer and a first buffer and hands both to SwapPixels,
 * which can ask the server for another buffer or for a wait. A release arrives on the queue that
 * the server and its buffers share, and reaches its buffer through OnRelease once that queue is
 * dispatched. Each buffer shares ownership of the queue, so it lasts until the last of them is
 * gone.
 */
#include "platform/wayland/shm_buffer.h"

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <limits>

#include "platform/posix/shared_memory_file.h"

namespace quorvels::wayland {
namespace {

// The chain's buffers, all of one size and on one release queue.
class ShmServer : public SwapPixels::Server {
 public:
  ShmServer(wl_display* display, wl_shm* shm, int32_t width, int32_t height)
      : shm_(shm),
        width_(width),
        height_(height),
        releases_(std::make_shared<ReleaseQueue>(display)) {}
  std::shared_ptr<SwapBuffer> NewBuffer() override {
    return ShmBuffer::Create(shm_, width_, height_, releases_);
  }
  bool AwaitReleases(int timeout_ms) override { return releases_->Await(timeout_ms); }
  const std::shared_ptr<ReleaseQueue>& releases() const { return releases_; }

 private:
  wl_shm* shm_;
  int32_t width_;
  int32_t height_;
  std::shared_ptr<ReleaseQueue> releases_;
};

}  // namespace

ReleaseQueue::ReleaseQueue(wl_display* display)
    : display_(display), queue_(wl_display_create_queue(display)) {}

ReleaseQueue::~ReleaseQueue() { wl_event_queue_destroy(queue_); }

bool ReleaseQueue::Await(int timeout_ms) {
  if (wl_display_dispatch_queue_pending(display_, queue_) > 0) return true;
  // Read what the socket holds (for up to the timeout): events of the other queues stay
  // queued there for the event loop, which dispatches them before it waits again.
  while (wl_display_prepare_read_queue(display_, queue_) != 0) {
    // The read can be prepared only while this queue is empty, so events that slipped in are
    // dispatched first.
    if (wl_display_dispatch_queue_pending(display_, queue_) < 0) return false;
  }
  // Requests still held on our side go out before the wait: the compositor cannot release a buffer
  // over a commit it has not received.
  wl_display_flush(display_);
  pollfd fd{wl_display_get_fd(display_), POLLIN, 0};
  if (poll(&fd, 1, timeout_ms) > 0 && (fd.revents & POLLIN) != 0) {
    if (wl_display_read_events(display_) < 0) return false;
  } else {
    // A prepared read must end in a read or a cancel, or another reader of the display would wait
    // for this one.
    wl_display_cancel_read(display_);
  }
  // A timeout is no failure: with nothing to dispatch the call gives 0 and the result is still
  // true. The caller has to check whether its buffer was in fact released.
  return wl_display_dispatch_queue_pending(display_, queue_) >= 0 &&
         wl_display_get_error(display_) == 0;
}

std::shared_ptr<ShmBuffer> ShmBuffer::Create(wl_shm* shm, int32_t width, int32_t height,
                                             std::shared_ptr<ReleaseQueue> releases) {
  // The pool's size travels as an int32: 32768 x 16384 pixels need 2147483648 bytes, one more than
  // fits, and are refused.
  if (width <= 0 || height <= 0 ||
      static_cast<int64_t>(width) * height * 4 > std::numeric_limits<int32_t>::max()) {
    return nullptr;
  }
  const std::size_t bytes = static_cast<std::size_t>(width) * height * sizeof(Pixel);
  const auto [fd, memory] = posix::NewSharedMemoryFile(bytes);
  if (fd < 0) return nullptr;
  std::shared_ptr<ShmBuffer> made(new ShmBuffer());
  made->memory_ = memory;
  made->bytes_ = bytes;
  made->width_ = width;
  made->height_ = height;
  made->releases_ = std::move(releases);
  // The pool serves this one buffer; the buffer keeps the memory shared once the pool goes.
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(bytes));
  made->buffer_ =
      wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_XRGB8888);
  wl_shm_pool_destroy(pool);
  // The request holds a duplicate of the descriptor and the mapping does not need it, so ours can
  // go at once.
  close(fd);
  if (made->releases_ != nullptr) {
    // No release can come before the buffer is attached and committed, so changing the queue after
    // the proxy is made loses no event.
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(made->buffer_), made->releases_->queue());
  }
  static const wl_buffer_listener kListener = {&ShmBuffer::OnRelease};
  wl_buffer_add_listener(made->buffer_, &kListener, made.get());
  return made;
}

ShmBuffer::~ShmBuffer() {
  // The proxy goes here, before the members do, so the queue it is on still exists.
  if (buffer_ != nullptr) wl_buffer_destroy(buffer_);
  if (memory_ != nullptr) munmap(memory_, bytes_);
}

void ShmBuffer::OnRelease(void* data, wl_buffer* /*buffer*/) {
  static_cast<ShmBuffer*>(data)->Release();
}

std::unique_ptr<SwapPixels> NewShmPixels(wl_display* display, wl_shm* shm, int32_t width,
                                         int32_t height) {
  auto server = std::make_unique<ShmServer>(display, shm, width, height);
  std::shared_ptr<SwapBuffer> first = ShmBuffer::Create(shm, width, height, server->releases());
  if (first == nullptr) return nullptr;
  return std::make_unique<SwapPixels>(width, height, std::move(first), std::move(server));
}

std::shared_ptr<ShmBuffer> CurrentBuffer(const SwapPixels& pixels) {
  // The cast is unchecked: it holds for pixels made by NewShmPixels, whose buffers all come from
  // ShmBuffer::Create.
  return std::static_pointer_cast<ShmBuffer>(pixels.Current());
}

}  // namespace quorvels::wayland
