#pragma once
// The two sweep curves of a renderer: Bezier curves of degree Wiggliness + 1 over the target
// and a margin around it, chained pass after pass, and their points at each step.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/raster/geometry.h"
#include "platform/ui/platform.h"
#include "platform/ui/types.h"
#include "settings/settings.h"

namespace quorvels {

struct SweepCurves {
  // [curve 0..1][point 0..Wiggliness + 1]: the control points P0..P(W+1).
  std::vector<std::vector<float>> CurveX;
  std::vector<std::vector<float>> CurveY;
  // [curve 0..1][0..SweepSteps + 2]: entry 0 starts the pass, entry k follows step k - 1.
  std::vector<std::vector<POINT>> SweepPts;
  // k! for the Bernstein weights; its size caps the degree at 7.
  std::array<int32_t, 8> Factorial{1, 1, 2, 6, 24, 120, 720, 5040};
  float StepScale = 0.0f;
};

// A random point on the grid shifted by -20 / ShrinkFactor, x drawn first.
struct CurvePoint {
  float x = 0.0f;
  float y = 0.0f;
};
CurvePoint RandomCurvePoint(int32_t width, int32_t height, int32_t ShrinkFactor,
                            RandomSource& random);

// Sizes the tables by the current Wiggliness and SweepSteps (all entries 0), seeds the last two
// control points of both curves (eight draws) and clears RestartPending.
void SeedCurves(SweepCurves& curves, int32_t width, int32_t height, int32_t ShrinkFactor,
                Settings& settings, RandomSource& random);

// Makes the control points of both curves for a new pass, each joined smoothly to the end of
// its previous pass, and sets SweepPts[c][0]. Pumps events in its retry loops and stops
// retrying once the window is gone.
void JoinCurves(SweepCurves& curves, int32_t width, int32_t height, int32_t ShrinkFactor,
                WindowHandle window, const Settings& settings, Platform& platform);

// Sets SweepPts[0][i + 1] and SweepPts[1][i + 1] to the curves' points at t = (i + 1) / steps.
void EvalStep(SweepCurves& curves, int32_t i, const Settings& settings);

}  // namespace quorvels
