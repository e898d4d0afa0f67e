/*
 * Converts lengths and rectangles between device pixels and toolkit units by one ratio, read from
 * the primary screen unless the caller passes its own.
 */
#include "platform/qt/toolkit_units.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "base/numbers.h"

namespace quorvels::qt {

double DeviceRatio() {
  const QScreen* screen = qGuiApp != nullptr ? QGuiApplication::primaryScreen() : nullptr;
  const double ratio = screen != nullptr ? screen->devicePixelRatio() : 1.0;
  return ratio > 0 ? ratio : 1.0;
}

int ToToolkit(int32_t pixels, double ratio) { return RoundToInt32(pixels / ratio); }

QRect ToToolkit(const PixelRect& rect, double ratio) {
  return {ToToolkit(rect.left, ratio), ToToolkit(rect.top, ratio), ToToolkit(rect.Width(), ratio),
          ToToolkit(rect.Height(), ratio)};
}

QRect CoveringToolkit(const PixelRect& rect, double ratio) {
  // Flooring the near edges and ceiling the far ones counts a partly covered unit whole: at ratio
  // 2, pixels 3 to 5 give 1 (from 1.5) and 3 (from 2.5), a width of 2.
  const auto left = static_cast<int>(std::floor(rect.left / ratio));
  const auto top = static_cast<int>(std::floor(rect.top / ratio));
  const auto right = static_cast<int>(std::ceil(rect.right / ratio));
  const auto bottom = static_cast<int>(std::ceil(rect.bottom / ratio));
  return {left, top, right - left, bottom - top};
}

int32_t FromToolkit(double units, double ratio) { return RoundToInt32(units * ratio); }

}  // namespace quorvels::qt
