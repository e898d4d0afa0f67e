#pragma once

namespace quorvels {

// The program's one sequence of uniform single-precision draws in [0, 1).
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual float Next() = 0;
  // Starts a fresh sequence from the clock (a renderer and the preview do this as they start).
  virtual void SeedFromClock() = 0;
};

}  // namespace quorvels
