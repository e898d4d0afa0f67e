#include "config/cfg_layout.h"

#include "base/numbers.h"

namespace quorvels {

// The twips per pixel are used with their fractions, as the controls are placed: at 7.5
// (192 DPI) a whole 8 would draw the frames a fifteenth too small, through their controls.
// At whole values this is the same arithmetic.
std::array<PixelRect, 5> FrameRects(double tx, double ty) {
  auto x = [tx](double c) { return RoundToInt32(c / tx); };
  auto y = [ty](double c) { return RoundToInt32(c / ty); };
  std::array<PixelRect, 5> frames{};
  frames[0] = {x(3060), y(2790), x(5415), y(3855)};  // Borders
  frames[1] = {x(60), y(2010), x(2955), y(6375)};    // outer left frame
  // The stacked boxes step in pixels from the previous box, so rounding carries over.
  int32_t top = RoundToInt32(2295 / ty);
  for (std::size_t box = 2; box < frames.size(); ++box) {
    top = RoundToInt32(top + 1020 / ty);
    const int32_t bottom = RoundToInt32(top + 885 / ty);
    frames[box] = {x(180), top, x(2835), bottom};
  }
  return frames;
}

TwipPoint PlaceOver(const PixelRect& parent_normal, int32_t caption_height,
                    const ScreenInfo& screen, double width, double height) {
  const double tx = screen.twips_per_pixel_x;
  const double ty = screen.twips_per_pixel_y;
  const double screen_width = screen.width_px * tx;
  const double screen_height = screen.height_px * ty;
  TwipPoint at;
  at.left = RoundToInt32(
      ((static_cast<double>(parent_normal.left) + parent_normal.right) * tx - width) / 2);
  at.top = RoundToInt32((static_cast<double>(parent_normal.top) + caption_height + 35) * ty);
  if (at.left < 0) at.left = 0;
  if (at.left + width > screen_width) at.left = RoundToInt32(screen_width - width);
  if (at.top < 0) at.top = 0;
  if (at.top + height > screen_height) at.top = RoundToInt32(screen_height - height);
  return at;
}

}  // namespace quorvels
