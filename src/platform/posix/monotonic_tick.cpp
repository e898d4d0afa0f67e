/*
 * Reads the monotonic clock, which setting the wall time does not move, and scales it to
 * milliseconds or nanoseconds.
 */
#include "platform/posix/monotonic_tick.h"

#include <time.h>

namespace quorvels::posix {

int32_t MonotonicTickCount() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const uint64_t ms =
      static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
  // Keeps the low 32 bits: 2147483648 ms, about 24.9 days, becomes -2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(ms));
}

int64_t MonotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

}  // namespace quorvels::posix
