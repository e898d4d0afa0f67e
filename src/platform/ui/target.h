#pragma once
// A window with a persistent drawing image, measured in pixels: what the renderer draws on.
#include "platform/raster/color.h"
#include "platform/raster/image.h"
#include "platform/ui/types.h"

namespace quorvels {

class Target {
 public:
  virtual ~Target() = default;
  virtual WindowHandle hwnd() const = 0;
  virtual double ScaleWidth() const = 0;   // inner width in pixels
  virtual double ScaleHeight() const = 0;  // inner height in pixels
  // The persistent image; drawing on it changes what Refresh and later repaints show.
  virtual Image& hdc() = 0;
  virtual void SetBackColor(ColorRef color) = 0;
  virtual ColorRef BackColor() const = 0;
  // Clears the persistent image to the background colour.
  virtual void Cls() = 0;
  // Shows the part of the persistent image that changed since the last Refresh.
  virtual void Refresh() = 0;
  // Called by the renderer once for every sweep step it has drawn, after the step's events:
  // a target may count the steps here, or take another window's size (the renderer then
  // starts again at the new size).
  virtual void AfterStep() {}
  // Where the display tells when it can take the next picture (Wayland's frame callbacks), the
  // renderer paces its refreshes by that instead of by its clock alone.
  virtual bool PacedByDisplay() const { return false; }
  // Whether a Refresh now would reach the screen at once: false while the display has not yet
  // shown the last one. The display's events end a WaitForDisplay when this changes.
  virtual bool ReadyToShow() const { return true; }
  // How many ms apart the display really takes pictures, where it shows; 0: unknown (the
  // screen's refresh rate holds).
  virtual int32_t DisplayFrameMs() const { return 0; }
};

}  // namespace quorvels
