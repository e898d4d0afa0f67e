/*
 * Turns step i of the sweep curves into pixel bounds: first the closed outline between
 * neighbouring points of the two curves, then the box around it, then that box cut to the image
 * and buffers. The box may reach outside the target, so ClipBox must come last. No state is kept
 * between calls.
 */
#include "render/band_geometry.h"

#include <algorithm>

#include "base/numbers.h"

namespace quorvels {

std::array<POINT, 5> BandPoly(const SweepCurves& curves, int32_t i) {
  // A negative k becomes a huge std::size_t, so at() throws std::out_of_range.
  const auto at = [&](int c, int32_t k) {
    return curves.SweepPts.at(static_cast<std::size_t>(c))
        .at(static_cast<std::size_t>(static_cast<int64_t>(k)));
  };
  return {at(0, i), at(0, i + 1), at(1, i + 1), at(1, i), at(0, i)};
}

BandBox BoxOf(const std::array<POINT, 5>& band, int32_t width, int32_t height) {
  int32_t min_x = width;
  int32_t min_y = height;
  int32_t max_x = 0;
  int32_t max_y = 0;
  // The fifth point repeats the first, so four suffice.
  for (std::size_t k = 0; k < 4; ++k) {
    const POINT& p = band[k];
    if (p.x > max_x) {
      max_x = p.x;
    }
    if (p.x < min_x) {
      min_x = p.x;
    }
    if (p.y > max_y) {
      max_y = p.y;
    }
    if (p.y < min_y) {
      min_y = p.y;
    }
  }
  // Sizes are 32-bit, like the block transfers that take them.
  const int32_t cx =
      CheckedAdd32(RoundToInt32(static_cast<double>(max_x) - static_cast<double>(min_x)), 1);
  // With y from 10 to 20 this gives 11; subtracting as doubles cannot overflow.
  const int32_t cy =
      CheckedAdd32(RoundToInt32(static_cast<double>(max_y) - static_cast<double>(min_y)), 1);
  return {min_x, min_y, cx, cy};
}

PixelRect ClipBox(const BandBox& box, const PixelRect& image_bounds, int32_t width,
                  int32_t height) {
  const int64_t left = std::max<int64_t>({box.x, image_bounds.left, 0});
  const int64_t top = std::max<int64_t>({box.y, image_bounds.top, 0});
  // Exclusive edge, summed in 64 bits because x + cx may exceed int32_t.
  const int64_t right = std::min<int64_t>(
      {static_cast<int64_t>(box.x) + box.cx, image_bounds.right, static_cast<int64_t>(width)});
  const int64_t bottom = std::min<int64_t>(
      {static_cast<int64_t>(box.y) + box.cy, image_bounds.bottom, static_cast<int64_t>(height)});
  if (right <= left || bottom <= top) {
    return {};
  }
  return {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
          static_cast<int32_t>(bottom)};
}

}  // namespace quorvels
