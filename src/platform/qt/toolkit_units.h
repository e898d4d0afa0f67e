#pragma once
// The toolkit's units against the program's pixels, which are device pixels. On X11 they are
// the same (the toolkit's scaling is off). Qt's Wayland platform lays out in the compositor's
// logical pixels and draws them at the output's scale itself, so a size of ours is divided by
// that scale on the way in, and one of the toolkit's multiplied on the way out; otherwise the
// scale would be applied twice.
#include <QRect>
#include <cstdint>

#include "platform/raster/geometry.h"

namespace quorvels::qt {

// Device pixels per unit of the toolkit, on the primary screen; 1 without one.
double DeviceRatio();

int ToToolkit(int32_t pixels, double ratio = DeviceRatio());
// A window's or control's place: its corner and its size each to the nearest unit, so that
// a size is kept wherever it goes.
QRect ToToolkit(const PixelRect& rect, double ratio = DeviceRatio());
// The units that cover every pixel of `rect` (for a repaint).
QRect CoveringToolkit(const PixelRect& rect, double ratio = DeviceRatio());
int32_t FromToolkit(double units, double ratio = DeviceRatio());

}  // namespace quorvels::qt
