#pragma once
// The 32-bit Mersenne Twister, word for word the sequence of std::mt19937 from the same seed,
// on 32-bit words and with a refill the compiler can vectorise (the standard library's engine
// keeps 64-bit words on 64-bit Linux and refills one word at a time).
#include <array>
#include <cstdint>
#include <random>
#include <span>

namespace quorvels {

class Twister {
 public:
  explicit Twister(uint32_t seed = 5489u) { Seed(seed); }
  void Seed(uint32_t seed);
  void Seed(std::seed_seq& seq);

  uint32_t operator()() {
    if (index_ == kWords) Refill();
    return Temper(words_[index_++]);
  }
  // The next out.size() words' top 24 bits over 2^24, as (*this)() >> 8 would give them.
  void Draws(std::span<float> out);

 private:
  static constexpr int32_t kWords = 624;
  static constexpr int32_t kShift = 397;

  static uint32_t Temper(uint32_t y) {
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    return y ^ (y >> 18);
  }
  void Refill();

  std::array<uint32_t, kWords> words_{};
  int32_t index_ = kWords;
};

}  // namespace quorvels
