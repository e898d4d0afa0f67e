#pragma once
// Random sources for tests: a scripted one that gives a fixed list of draws, and a seeded one
// that counts what it gave.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/ui/random_source.h"
#include "platform/ui/standard_random.h"

namespace quorvels::testing {

// Returns the listed draws in order. Taking one more is a test failure, recorded at once: the
// renderer's error trap swallows exceptions, so the throw that follows only stops the run.
class ScriptedRandom : public RandomSource {
 public:
  ScriptedRandom() = default;
  explicit ScriptedRandom(std::vector<float> draws) : draws_(std::move(draws)) {}

  void Add(float draw) { draws_.push_back(draw); }
  void Add(const std::vector<float>& draws) {
    draws_.insert(draws_.end(), draws.begin(), draws.end());
  }

  float Next() override {
    if (taken_ >= draws_.size()) {
      ADD_FAILURE() << "draw " << taken_ << " taken, but only " << draws_.size()
                    << " were scripted";
      throw std::out_of_range("scripted draws exhausted");
    }
    return draws_[taken_++];
  }
  void SeedFromClock() override { ++seeds_; }

  std::size_t Taken() const { return taken_; }
  std::size_t Left() const { return draws_.size() - taken_; }
  int Seeds() const { return seeds_; }

 private:
  std::vector<float> draws_;
  std::size_t taken_ = 0;
  int seeds_ = 0;
};

// A fixed-seed generator (reseeding restarts the same sequence) that counts its draws.
class SeededRandom : public RandomSource {
 public:
  explicit SeededRandom(uint32_t seed) : seed_(seed), inner_(seed) {}
  float Next() override {
    ++taken_;
    return inner_.Next();
  }
  void SeedFromClock() override { inner_.Seed(seed_); }
  std::size_t Taken() const { return taken_; }

 private:
  uint32_t seed_;
  StandardRandom inner_;
  std::size_t taken_ = 0;
};

// Forwards to a source that can be swapped mid-run, counting every draw it passes on.
class CountingRandom : public RandomSource {
 public:
  explicit CountingRandom(RandomSource& inner) : inner_(&inner) {}
  void Use(RandomSource& inner) { inner_ = &inner; }
  float Next() override {
    ++taken_;
    return inner_->Next();
  }
  void SeedFromClock() override { inner_->SeedFromClock(); }
  std::size_t Taken() const { return taken_; }

 private:
  RandomSource* inner_;
  std::size_t taken_ = 0;
};

// The draw u for which floor(u * range) is k, well inside its interval.
inline float DrawFor(int32_t k, double range) { return static_cast<float>((k + 0.5) / range); }

}  // namespace quorvels::testing
