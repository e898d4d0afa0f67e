#pragma once
#include "platform/ui/desktop.h"

namespace quorvels::win32 {

// The primary screen's size in device pixels, its twips per pixel from the display's DPI, and
// how often it shows a new picture.
ScreenInfo PrimaryScreen();

// The display's refresh rate from GetDeviceCaps(VREFRESH): 0 and 1 mean the hardware's
// default, which is taken as 60 Hz.
double RefreshRateFrom(int vrefresh);

}  // namespace quorvels::win32
