#include "platform/wayland/shm_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <limits>

namespace quorvels::wayland {

std::shared_ptr<ShmBuffer> ShmBuffer::Create(wl_shm* shm, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0 ||
      static_cast<int64_t>(width) * height * 4 > std::numeric_limits<int32_t>::max()) {
    return nullptr;
  }
  const std::size_t bytes = static_cast<std::size_t>(width) * height * sizeof(Pixel);
  const int fd = memfd_create("quorvels-picture", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  if (ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
    close(fd);
    return nullptr;
  }
  void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) {
    close(fd);
    return nullptr;
  }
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
  close(fd);
  return made;
}

ShmBuffer::~ShmBuffer() {
  if (buffer_ != nullptr) wl_buffer_destroy(buffer_);
  if (memory_ != nullptr) munmap(memory_, bytes_);
}

}  // namespace quorvels::wayland
