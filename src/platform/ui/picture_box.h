#pragma once
// A picture box control: a child window with its own handle and persistent image, measured
// in pixels, placed in its container's twips.
#include <memory>

#include "platform/raster/image.h"
#include "platform/ui/platform.h"
#include "platform/ui/target.h"
#include "platform/ui/window_system.h"

namespace quorvels {

class PictureBox : public Target {
 public:
  PictureBox(Platform& platform, WindowHandle container);
  PictureBox(const PictureBox&) = delete;
  PictureBox& operator=(const PictureBox&) = delete;

  // Position and size in the container's twips.
  void Move(double left, double top, double width, double height);

  WindowHandle hwnd() const override { return handle_; }
  double ScaleWidth() const override { return image_.width(); }
  double ScaleHeight() const override { return image_.height(); }
  Image& hdc() override { return image_; }
  void SetBackColor(ColorRef color) override;
  ColorRef BackColor() const override { return back_color_; }
  void Cls() override;
  void Refresh() override;

  // From now on the box fills the client area of `host` (its container), as that changes;
  // its size is looked at after the renderer's steps, at most every kFollowIntervalMs. 0
  // stops it.
  void FollowClientOf(WindowHandle host);
  void AfterStep() override;
  static constexpr int32_t kFollowIntervalMs = 200;

  void SetForeColor(ColorRef color) { fore_color_ = color; }
  ColorRef ForeColor() const { return fore_color_; }

 private:
  Platform& platform_;
  std::unique_ptr<WindowPeer> peer_;
  WindowHandle handle_ = 0;
  ColorRef back_color_ = 0;
  ColorRef fore_color_ = 0;
  Image image_;
  WindowHandle followed_ = 0;
  int32_t last_follow_tick_ = 0;
};

}  // namespace quorvels
