#pragma once
// An anonymous file mapped shared, the form in which a picture's pixels are handed to a display
// server (an X shared-memory segment, a Wayland shm pool) so that it reads them where they are
// drawn.
#include <cstddef>

namespace quorvels::posix {

struct SharedMemoryFile {
  int fd = -1;  // -1: none could be made, and nothing is left open or mapped
  void* memory = nullptr;
};

// A new file of `bytes`, mapped for reading and writing. The caller owns both the descriptor
// and the mapping.
SharedMemoryFile NewSharedMemoryFile(std::size_t bytes);

}  // namespace quorvels::posix
