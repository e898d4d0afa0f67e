#include "platform/ui/twister.h"

#include <algorithm>

namespace quorvels {
namespace {

uint32_t Twist(uint32_t high, uint32_t low, uint32_t far) {
  const uint32_t y = (high & 0x80000000u) | (low & 0x7FFFFFFFu);
  return far ^ (y >> 1) ^ ((0u - (y & 1u)) & 0x9908B0DFu);
}

}  // namespace

void Twister::Seed(uint32_t seed) {
  words_[0] = seed;
  for (int32_t i = 1; i < kWords; ++i) {
    const uint32_t prev = words_[i - 1];
    words_[i] = 1812433253u * (prev ^ (prev >> 30)) + static_cast<uint32_t>(i);
  }
  index_ = kWords;
}

void Twister::Seed(std::seed_seq& seq) {
  seq.generate(words_.begin(), words_.end());
  // A state of only zeros (the first word's top bit aside) would stay zero: the engine's rule
  // turns it into one with the top bit set.
  const bool zero =
      (words_[0] & 0x80000000u) == 0 &&
      std::all_of(words_.begin() + 1, words_.end(), [](uint32_t w) { return w == 0; });
  if (zero) words_[0] = 0x80000000u;
  index_ = kWords;
}

void Twister::Refill() {
  uint32_t* x = words_.data();
  // Each loop reads only words it has not written or wrote at least 227 words earlier, so it
  // runs several words at a time.
  for (int32_t i = 0; i < kWords - kShift; ++i) x[i] = Twist(x[i], x[i + 1], x[i + kShift]);
  for (int32_t i = kWords - kShift; i < kWords - 1; ++i) {
    x[i] = Twist(x[i], x[i + 1], x[i + kShift - kWords]);
  }
  x[kWords - 1] = Twist(x[kWords - 1], x[0], x[kShift - 1]);
  index_ = 0;
}

void Twister::Draws(std::span<float> out) {
  float* to = out.data();
  std::size_t left = out.size();
  while (left > 0) {
    if (index_ == kWords) Refill();
    const auto count = std::min<std::size_t>(left, static_cast<std::size_t>(kWords - index_));
    const uint32_t* from = words_.data() + index_;
    for (std::size_t i = 0; i < count; ++i) {
      to[i] = static_cast<float>(static_cast<int32_t>(Temper(from[i]) >> 8)) * (1.0f / 16777216.0f);
    }
    index_ += static_cast<int32_t>(count);
    to += count;
    left -= count;
  }
}

}  // namespace quorvels
