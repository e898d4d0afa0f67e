/*
 * Creates a buffer over a shared memory file, mapped here for drawing and handed to the compositor
 * through a pool, and undoes both on destruction.
 */
#include "platform/wayland/shm_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <limits>

#include "platform/posix/shared_memory_file.h"

namespace quorvels::wayland {

std::shared_ptr<ShmBuffer> ShmBuffer::Create(wl_shm* shm, int32_t width, int32_t height) {
  // The protocol carries the pool's size as a signed 32-bit number: 32768 x 16384 pixels need
  // 2147483648 bytes, one too many, and give null.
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
  // The pool serves this one buffer; the buffer keeps the memory shared once the pool goes.
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(bytes));
  made->buffer_ =
      wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_XRGB8888);
  wl_shm_pool_destroy(pool);
  // The mapping and the pool request do not need our descriptor any longer.
  close(fd);
  return made;
}

ShmBuffer::~ShmBuffer() {
  if (buffer_ != nullptr) wl_buffer_destroy(buffer_);
  if (memory_ != nullptr) munmap(memory_, bytes_);
}

}  // namespace quorvels::wayland
