/*
 * Turns a control's twips into a pixel rectangle whose far edges are sums of rounded parts.
 */
#include "platform/ui/control_pixels.h"

#include <algorithm>

#include "base/numbers.h"

namespace quorvels {

PixelRect ControlPixelRect(const Control& control, const ScreenInfo& screen) {
  const int32_t x = RoundToInt32(control.Left() / screen.twips_per_pixel_x);
  const int32_t y = RoundToInt32(control.Top() / screen.twips_per_pixel_y);
  const int32_t width = RoundToInt32(control.Width() / screen.twips_per_pixel_x);
  const int32_t height = RoundToInt32(control.Height() / screen.twips_per_pixel_y);
  // A negative size becomes 0, so right never falls left of x.
  return {x, y, x + std::max(width, 0), y + std::max(height, 0)};
}

}  // namespace quorvels
