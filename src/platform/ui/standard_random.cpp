#include "platform/ui/standard_random.h"

#include <atomic>
#include <chrono>

namespace quorvels {

float StandardRandom::Next() { return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f); }

void StandardRandom::SeedFromClock() {
  static std::atomic<uint32_t> counter{0};
  const auto wall = std::chrono::system_clock::now().time_since_epoch().count();
  const auto steady = std::chrono::steady_clock::now().time_since_epoch().count();
  std::seed_seq seq{static_cast<uint32_t>(wall), static_cast<uint32_t>(wall >> 32),
                    static_cast<uint32_t>(steady), std::random_device{}(), counter.fetch_add(1)};
  engine_.seed(seq);
}

}  // namespace quorvels
