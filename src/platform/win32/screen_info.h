#pragma once
#include "platform/ui/desktop.h"

namespace quorvels::win32 {

// The primary screen's size in device pixels and its twips per pixel from the display's DPI.
ScreenInfo PrimaryScreen();

}  // namespace quorvels::win32
