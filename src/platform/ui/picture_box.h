#pragma once
// A picture box control: a child window with its own handle and persistent image, measured
// in pixels, placed in its container's twips.
#include <string_view>

#include "platform/ui/image_window.h"

namespace quorvels {

class PictureBox : public ImageWindow {
 public:
  PictureBox(Platform& platform, WindowHandle container);

  // Position and size in the container's twips.
  void Move(double left, double top, double width, double height) {
    PlaceInTwips(left, top, width, height);
  }

  double ScaleWidth() const override { return image().width(); }
  double ScaleHeight() const override { return image().height(); }

  // From now on the box fills the client area of `host` (its container), as that changes;
  // its size is looked at after the renderer's steps, at most every kFollowIntervalMs. 0
  // stops it.
  void FollowClientOf(WindowHandle host);
  void AfterStep() override;
  static constexpr int32_t kFollowIntervalMs = 200;

  // What an assistive tool calls the picture.
  void SetAccessibleName(std::string_view name) {
    if (WindowPeer* p = peer()) p->SetAccessibleName(name);
  }

  void SetForeColor(ColorRef color) { fore_color_ = color; }
  ColorRef ForeColor() const { return fore_color_; }

 private:
  ColorRef fore_color_ = 0;
  WindowHandle followed_ = 0;
  int32_t last_follow_tick_ = 0;
};

}  // namespace quorvels
