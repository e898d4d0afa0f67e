#pragma once
// The drawing surface of an off-screen snapshot: a window of the headless desktop that closes
// itself once a given number of passes has been drawn, which is what ends the renderer.
#include <cstdint>
#include <memory>

#include "platform/raster/image.h"
#include "platform/ui/platform.h"
#include "platform/ui/target.h"
#include "platform/ui/window_system.h"
#include "settings/settings.h"

namespace quorvels {

class SnapshotTarget : public Target {
 public:
  SnapshotTarget(Platform& platform, const Settings& settings, int32_t width, int32_t height,
                 int32_t passes);

  WindowHandle hwnd() const override { return handle_; }
  double ScaleWidth() const override { return image_.width(); }
  double ScaleHeight() const override { return image_.height(); }
  Image& hdc() override { return image_; }
  void SetBackColor(ColorRef color) override;
  ColorRef BackColor() const override { return back_color_; }
  void Cls() override;
  // One call per sweep step; the last step of the last pass closes the window.
  void Refresh() override;

  int64_t StepsDrawn() const { return steps_; }
  int64_t StepsWanted() const;
  const Image& image() const { return image_; }

 private:
  const Settings& settings_;
  int32_t passes_;
  std::unique_ptr<WindowPeer> peer_;
  WindowHandle handle_ = 0;
  ColorRef back_color_ = 0;
  Image image_;
  int64_t steps_ = 0;
};

}  // namespace quorvels
