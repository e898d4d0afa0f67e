/*
 * Turns engine words into floats, singly or in batches; both ways advance the same engine and
 * scale alike, so they can be mixed without changing the sequence.
 */
#include "platform/ui/standard_random.h"

#include <atomic>
#include <chrono>
#include <random>

namespace quorvels {
namespace {

// Dropping 8 bits leaves 24, which a float holds exactly: 0xFFFFFFFF gives 16777215 / 16777216,
// not 1.
float Scale(uint32_t bits) { return static_cast<float>(bits >> 8) * (1.0f / 16777216.0f); }

}  // namespace

float StandardRandom::Next() { return Scale(engine_()); }

void StandardRandom::NextBatch(std::span<float> out) { engine_.Draws(out); }

void StandardRandom::SeedFromClock() {
  static std::atomic<uint32_t> counter{0};
  const auto wall = std::chrono::system_clock::now().time_since_epoch().count();
  const auto steady = std::chrono::steady_clock::now().time_since_epoch().count();
  std::seed_seq seq{static_cast<uint32_t>(wall), static_cast<uint32_t>(wall >> 32),
                    static_cast<uint32_t>(steady), std::random_device{}(), counter.fetch_add(1)};
  engine_.Seed(seq);
}

}  // namespace quorvels
