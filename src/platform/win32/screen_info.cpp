/*
 * Measures the primary screen through the system metrics and the screen's device context; without
 * a context, the size and the default refresh rate are still returned.
 */
#include "platform/win32/screen_info.h"

#include "platform/win32/win_api.h"
#include "platform/win32/win_handles.h"

namespace quorvels::win32 {
namespace {

constexpr double kTwipsPerInch = 1440.0;

}  // namespace

double RefreshRateFrom(int vrefresh) { return vrefresh > 1 ? vrefresh : kDefaultRefreshHz; }

ScreenInfo PrimaryScreen() {
  ScreenInfo info;
  info.refresh_hz = kDefaultRefreshHz;
  info.width_px = GetSystemMetrics(SM_CXSCREEN);
  info.height_px = GetSystemMetrics(SM_CYSCREEN);
  const WindowDc screen(nullptr);
  if (screen.get() != nullptr) {
    const int dpi_x = GetDeviceCaps(screen.get(), LOGPIXELSX);
    const int dpi_y = GetDeviceCaps(screen.get(), LOGPIXELSY);
    // At 96 DPI this is 1440 / 96 = 15 twips per pixel. A DPI of 0 would divide by zero, so the
    // field then keeps its initial value.
    if (dpi_x > 0) info.twips_per_pixel_x = kTwipsPerInch / dpi_x;
    if (dpi_y > 0) info.twips_per_pixel_y = kTwipsPerInch / dpi_y;
    info.refresh_hz = RefreshRateFrom(GetDeviceCaps(screen.get(), VREFRESH));
  }
  return info;
}

}  // namespace quorvels::win32
