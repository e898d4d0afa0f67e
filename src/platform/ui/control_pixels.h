#pragma once
// Where a control placed in its container's twips lands in pixels, as a desktop backend puts
// its widget: the left and top edges and the size are each rounded on their own, with the
// screen's twips per pixel as they are (fractions included).
#include "platform/raster/geometry.h"
#include "platform/ui/control.h"
#include "platform/ui/desktop.h"

namespace quorvels {

PixelRect ControlPixelRect(const Control& control, const ScreenInfo& screen);

}  // namespace quorvels
