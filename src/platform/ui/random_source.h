#pragma once
#include <span>

namespace quorvels {

// The program's one sequence of uniform single-precision draws in [0, 1).
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual float Next() = 0;
  // The next out.size() draws, in order: exactly what as many calls of Next() would give. A
  // tile takes thousands of draws a pass, so a source may override this to spare the call per
  // draw; the default is that loop of Next().
  virtual void NextBatch(std::span<float> out) {
    for (float& draw : out) draw = Next();
  }
  // Starts a fresh sequence from the clock (a renderer and the preview do this as they start).
  virtual void SeedFromClock() = 0;
};

}  // namespace quorvels
