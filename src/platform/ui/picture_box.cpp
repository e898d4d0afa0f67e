#include "platform/ui/picture_box.h"

#include "base/numbers.h"

namespace quorvels {

PictureBox::PictureBox(Platform& platform, WindowHandle container) : ImageWindow(platform) {
  CreatePeer(WindowStyle::kChild, container, nullptr);
}

void PictureBox::FollowClientOf(WindowHandle host) {
  followed_ = host;
  last_follow_tick_ = platform_.clock.TickCount();
}

void PictureBox::AfterStep() {
  if (followed_ == 0 || peer() == nullptr) return;
  const int32_t now = platform_.clock.TickCount();
  // A look at the host's size is a round trip to the window system: not at every step.
  if (TickDiff(now, last_follow_tick_) < kFollowIntervalMs) return;
  last_follow_tick_ = now;
  PixelRect client{};
  if (!platform_.desktop.GetClientRect(followed_, client)) return;  // gone: the renderer ends
  if (client.Width() == image().width() && client.Height() == image().height()) return;
  const ScreenInfo screen = platform_.desktop.Screen();
  Move(0, 0, client.Width() * screen.twips_per_pixel_x, client.Height() * screen.twips_per_pixel_y);
}

}  // namespace quorvels
