#pragma once
// The band of step i: its polygon and the box that the reveal works in.
#include <array>
#include <cstdint>

#include "platform/raster/geometry.h"
#include "render/sweep_curves.h"

namespace quorvels {

// SweepPts[0][i], [0][i + 1], [1][i + 1], [1][i] and the first again (bounds-checked).
std::array<POINT, 5> BandPoly(const SweepCurves& curves, int32_t i);

// The box at (x, y) of cx x cy pixels, its last row and column included. It starts from
// minX = width, minY = height, maxX = maxY = 0, so it always reaches into the 0..width and
// 0..height ranges (a band left of the target still reaches x = 0).
struct BandBox {
  int32_t x = 0;
  int32_t y = 0;
  int32_t cx = 0;
  int32_t cy = 0;
};
BandBox BoxOf(const std::array<POINT, 5>& band, int32_t width, int32_t height);

// The part of the box that lies inside both the image and the width x height buffers.
PixelRect ClipBox(const BandBox& box, const PixelRect& image_bounds, int32_t width, int32_t height);

}  // namespace quorvels
