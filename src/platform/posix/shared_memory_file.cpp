/*
 * Creates, sizes and maps a memfd, closing it again when a later step fails, so the result is
 * either complete or the default one.
 */
#include "platform/posix/shared_memory_file.h"

#include <sys/mman.h>
#include <unistd.h>

namespace quorvels::posix {

SharedMemoryFile NewSharedMemoryFile(std::size_t bytes) {
  const int fd = memfd_create("quorvels-picture", MFD_CLOEXEC);
  if (fd < 0) return {};
  // A new memfd has length 0, and touching mapped pages past a file's end raises SIGBUS.
  if (ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
    close(fd);
    return {};
  }
  void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) {
    close(fd);
    return {};
  }
  return {fd, memory};
}

}  // namespace quorvels::posix
