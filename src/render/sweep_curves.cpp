/*
 * Draws two random Bézier curves of Wiggliness + 2 control points each and turns them into a pair
 * of pixel points per step. SeedCurves sizes the tables and draws the last two control points;
 * JoinCurves makes those the start and direction of a pass and draws the rest; EvalStep then fills
 * SweepPts one step at a time. SeedCurves has to run first, and again when SweepSteps or
 * Wiggliness changes, because the table sizes and StepScale are set there.
 */
#include "render/sweep_curves.h"

#include <cmath>
#include <stdexcept>

#include "base/numbers.h"
#include "render/checked_divide.h"

namespace quorvels {
namespace {

// The constant as the curve code has always written it; it sets the arrival angles.
constexpr double kPi = 3.141592656;
constexpr int kMaxInnerRedraws = 1000;

// Cast to size_t, a negative count would become a huge size, so it is refused before any
// allocation.
std::size_t TableSize(int32_t count) {
  if (count < 0) {
    throw std::length_error("negative table size");
  }
  return static_cast<std::size_t>(count);
}

// Negative indexes wrap to huge ones, so .at() rejects them as it rejects the too large.
std::size_t Index(int32_t k) { return static_cast<std::size_t>(static_cast<int64_t>(k)); }

void SetRandomPoint(SweepCurves& curves, int c, int32_t k, int32_t width, int32_t height,
                    int32_t ShrinkFactor, RandomSource& random) {
  const CurvePoint p = RandomCurvePoint(width, height, ShrinkFactor, random);
  curves.CurveX.at(Index(c)).at(Index(k)) = p.x;
  curves.CurveY.at(Index(c)).at(Index(k)) = p.y;
}

}  // namespace

CurvePoint RandomCurvePoint(int32_t width, int32_t height, int32_t ShrinkFactor,
                            RandomSource& random) {
  // With ShrinkFactor 1 and width 800, x is floor(u x 840) - 20, so -20 to 819: points may lie a
  // little outside the target, and by less on a shrunken one.
  const double span = Divide(40.0, ShrinkFactor);
  const double shift = Divide(20.0, ShrinkFactor);
  CurvePoint p;
  const float ux = random.Next();
  p.x = static_cast<float>(std::floor(static_cast<double>(ux) * (width + span)) - shift);
  const float uy = random.Next();
  p.y = static_cast<float>(std::floor(static_cast<double>(uy) * (height + span)) - shift);
  return p;
}

void SeedCurves(SweepCurves& curves, int32_t width, int32_t height, int32_t ShrinkFactor,
                Settings& settings, RandomSource& random) {
  // Checked before StepScale divides by it and before any table is replaced or random number
  // drawn.
  if (settings.SweepSteps == 0) {
    throw std::domain_error("division by zero");
  }
  curves.StepScale = 1.0f / static_cast<float>(settings.SweepSteps);
  // Entry 0 is the start point and step i fills entry i + 1, so a full sweep uses entries 0 to
  // SweepSteps.
  const std::size_t steps = TableSize(settings.SweepSteps + 3);
  const std::size_t points = TableSize(settings.Wiggliness + 2);
  curves.SweepPts.assign(2, std::vector<POINT>(steps));
  curves.CurveX.assign(2, std::vector<float>(points, 0.0f));
  curves.CurveY.assign(2, std::vector<float>(points, 0.0f));
  for (int c = 0; c < 2; ++c) {
    const int32_t w = settings.Wiggliness;
    // JoinCurves reads these two as the end of a previous pass, which gives even the first pass a
    // start and a direction.
    SetRandomPoint(curves, c, w + 1, width, height, ShrinkFactor, random);
    SetRandomPoint(curves, c, w, width, height, ShrinkFactor, random);
  }
  // Cleared last: if the sizes above are refused, the restart stays pending.
  settings.RestartPending = false;
}

void JoinCurves(SweepCurves& curves, int32_t width, int32_t height, int32_t ShrinkFactor,
                WindowHandle window, const Settings& settings, Platform& platform) {
  const double margin = Divide(40.0, ShrinkFactor);
  const auto low = static_cast<float>(-margin);
  const auto high_x = static_cast<float>(width + margin);
  const auto high_y = static_cast<float>(height + margin);
  for (int c = 0; c < 2; ++c) {
    std::vector<float>& xs = curves.CurveX.at(Index(c));
    std::vector<float>& ys = curves.CurveY.at(Index(c));

    // Start where the previous pass ended, leaving in the direction it arrived.
    int32_t w = settings.Wiggliness;
    xs.at(0) = xs.at(Index(w + 1));
    ys.at(0) = ys.at(Index(w + 1));
    const float x0 = xs.at(0);
    const float y0 = ys.at(0);
    // Read before entry w is overwritten below, by P1 when Wiggliness is 1 and by the inner points
    // when it is larger.
    const float xw = xs.at(Index(w));
    const float yw = ys.at(Index(w));
    const float dx = x0 - xw;
    const float dy = y0 - yw;
    float arrival = 0.0f;
    // A vertical arrival has no finite slope, so the sign of dy picks the angle; two coinciding
    // points count as +pi/2.
    if (x0 == xw) {
      arrival = static_cast<float>(dy < 0.0f ? -kPi / 2 : kPi / 2);
    } else {
      double angle = std::atan(static_cast<double>(dy / dx));
      // atan cannot tell a direction from its opposite, so leftward arrivals get half a turn: dx
      // -3, dy 3 gives -pi/4, then 3pi/4.
      if (dx < 0.0f) {
        angle += kPi;
      }
      arrival = static_cast<float>(angle);
    }
    const auto r =
        static_cast<float>(std::sqrt(static_cast<double>(dy) * dy + static_cast<double>(dx) * dx));
    // Distance to the border the curve is heading for: at width 800, going right from 700 leaves
    // 100, going left 700. A start beyond that border gives a negative room, which forces the
    // fraction below.
    const float room_x = x0 > xw ? static_cast<float>(width) - x0 : x0;
    const float room_y = y0 > yw ? static_cast<float>(height) - y0 : y0;

    // P1 on the arrival ray: 0.5 to 3 segment lengths ahead with room, a fraction without.
    for (;;) {
      const double cos_j = std::cos(static_cast<double>(arrival));
      const double sin_j = std::sin(static_cast<double>(arrival));
      float f = 0.0f;
      if (static_cast<float>(std::fabs(r * cos_j)) > room_x ||
          static_cast<float>(std::fabs(r * sin_j)) > room_y) {
        f = platform.random.Next();
      } else {
        // In tenths: a draw of 0.5 gives (5 + 13) / 10 = 1.8 segment lengths.
        f = (5.0f + std::floor(platform.random.Next() * 26.0f)) / 10.0f;
      }
      const float fr = f * r;
      const auto x1 = static_cast<float>(x0 + static_cast<double>(fr) * cos_j);
      const auto y1 = static_cast<float>(y0 + static_cast<double>(fr) * sin_j);
      xs.at(1) = x1;
      ys.at(1) = y1;
      platform.events.ProcessPending();
      // The margin is twice the overhang of a random point. Once the window is gone the last try
      // is kept wherever it lies, so the loop can end.
      const bool inside = low <= x1 && x1 <= high_x && low <= y1 && y1 <= high_y;
      if (inside || !platform.desktop.IsWindow(window)) {
        break;
      }
    }

    // Inner points, kept out of a 10-pixel square around P1 so the curve does not fold back.
    // On a target only a few pixels across no point lies outside that square, so the redraws
    // give up after kMaxInnerRedraws (far more than any larger target ever needs) instead of
    // spinning until the window goes away.
    const int32_t last_inner = settings.Wiggliness;
    for (int32_t k = 2; k <= last_inner; ++k) {
      SetRandomPoint(curves, c, k, width, height, ShrinkFactor, platform.random);
      // A redraw needs both distances under 10: with P1 at (100, 100), (105, 95) is drawn again
      // and (105, 110) is kept.
      for (int redraws = 0;
           redraws < kMaxInnerRedraws && std::fabs(xs.at(1) - xs.at(Index(k))) < 10.0f &&
           std::fabs(ys.at(1) - ys.at(Index(k))) < 10.0f && platform.desktop.IsWindow(window);
           ++redraws) {
        SetRandomPoint(curves, c, k, width, height, ShrinkFactor, platform.random);
        platform.events.ProcessPending();
      }
    }

    // Read afresh, as events handled during the redraws may have changed it; an index outside the
    // tables throws from .at().
    w = settings.Wiggliness;
    SetRandomPoint(curves, c, w + 1, width, height, ShrinkFactor, platform.random);
    // The steps write from entry 1 on, so the start point is stored here.
    curves.SweepPts.at(Index(c)).at(0) = {RoundToInt32(x0), RoundToInt32(y0)};
  }
}

void EvalStep(SweepCurves& curves, int32_t i, const Settings& settings) {
  // t runs from 1 / SweepSteps to about 1, so the last step lands on the end point, where the next
  // pass starts.
  const float t = static_cast<float>(i + 1) * curves.StepScale;
  const int32_t n = settings.Wiggliness + 1;
  const double factorial_n = curves.Factorial.at(Index(n));
  float sum_x0 = 0.0f;
  float sum_y0 = 0.0f;
  float sum_x1 = 0.0f;
  float sum_y1 = 0.0f;
  for (int32_t k = 0; k <= n; ++k) {
    // Bernstein weight n! / (k! (n - k)!) x t^k x (1 - t)^(n - k): for n 3, k 1, t 0.5 it is 3 x
    // 0.5 x 0.25 = 0.375. At t = 1 the last point gets weight 1, because pow(0, 0) is 1.
    const double weight = factorial_n / curves.Factorial.at(Index(k)) /
                          curves.Factorial.at(Index(n - k)) * std::pow(static_cast<double>(t), k) *
                          std::pow(1.0 - static_cast<double>(t), n - k);
    const auto w = static_cast<float>(weight);
    sum_x0 += w * curves.CurveX.at(0).at(Index(k));
    sum_y0 += w * curves.CurveY.at(0).at(Index(k));
    sum_x1 += w * curves.CurveX.at(1).at(Index(k));
    sum_y1 += w * curves.CurveY.at(1).at(Index(k));
  }
  curves.SweepPts.at(0).at(Index(i + 1)) = {RoundToInt32(sum_x0), RoundToInt32(sum_y0)};
  curves.SweepPts.at(1).at(Index(i + 1)) = {RoundToInt32(sum_x1), RoundToInt32(sum_y1)};
}

}  // namespace quorvels
