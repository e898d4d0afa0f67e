#pragma once
#include <cstdint>
#include <span>

#include "platform/ui/random_source.h"
#include "platform/ui/twister.h"

namespace quorvels {

// The 32-bit Mersenne Twister (the sequence of std::mt19937); a draw is its top 24 bits scaled to
// [0, 1), so every value is exact in single precision and below 1.
class StandardRandom final : public RandomSource {
 public:
  explicit StandardRandom(uint32_t seed = 5489u) : engine_(seed) {}
  float Next() override;
  void NextBatch(std::span<float> out) override;
  // Mixes the wall clock, the steady clock, a per-process counter and the system's entropy, so
  // two processes started in the same millisecond still differ.
  void SeedFromClock() override;
  void Seed(uint32_t seed) { engine_.Seed(seed); }

 private:
  Twister engine_;
};

// Ignores reseeding: the same seed gives the same sequence, for reproducible snapshots.
class FixedSeedRandom : public RandomSource {
 public:
  explicit FixedSeedRandom(uint32_t seed) : seed_(seed), inner_(seed) {}
  float Next() override { return inner_.Next(); }
  void NextBatch(std::span<float> out) override { inner_.NextBatch(out); }
  void SeedFromClock() override { inner_.Seed(seed_); }

 private:
  uint32_t seed_;
  StandardRandom inner_;
};

}  // namespace quorvels
