#include "platform/ui/picture_box.h"

#include "base/numbers.h"

namespace quorvels {

PictureBox::PictureBox(Platform& platform, WindowHandle container) : platform_(platform) {
  peer_ = platform_.windows.CreatePeer({WindowStyle::kChild, container, nullptr, &image_});
  handle_ = peer_->Handle();
}

void PictureBox::Move(double left, double top, double width, double height) {
  const ScreenInfo screen = platform_.desktop.Screen();
  const int32_t x = RoundToInt32(left / screen.twips_per_pixel_x);
  const int32_t y = RoundToInt32(top / screen.twips_per_pixel_y);
  const int32_t w = RoundToInt32(width / screen.twips_per_pixel_x);
  const int32_t h = RoundToInt32(height / screen.twips_per_pixel_y);
  peer_->SetGeometry({x, y, x + w, y + h});
  const PixelRect client = peer_->ClientRect();
  if (client.Width() != image_.width() || client.Height() != image_.height()) {
    image_.Resize(client.Width(), client.Height(), PixelFromColorRef(back_color_),
                  peer_->NewPixelStore(client.Width(), client.Height()));
  }
}

void PictureBox::FollowClientOf(WindowHandle host) {
  followed_ = host;
  last_follow_tick_ = platform_.clock.TickCount();
}

void PictureBox::AfterStep() {
  if (followed_ == 0) return;
  const int32_t now = platform_.clock.TickCount();
  // A look at the host's size is a round trip to the window system: not at every step.
  if (TickDiff(now, last_follow_tick_) < kFollowIntervalMs) return;
  last_follow_tick_ = now;
  PixelRect client{};
  if (!platform_.desktop.GetClientRect(followed_, client)) return;  // gone: the renderer ends
  if (client.Width() == image_.width() && client.Height() == image_.height()) return;
  const ScreenInfo screen = platform_.desktop.Screen();
  Move(0, 0, client.Width() * screen.twips_per_pixel_x, client.Height() * screen.twips_per_pixel_y);
}

void PictureBox::SetBackColor(ColorRef color) {
  back_color_ = color;
  Cls();
}

void PictureBox::Cls() { image_.Fill(PixelFromColorRef(back_color_)); }

void PictureBox::Refresh() {
  // The peer may read the image's changed parts within the region while it presents.
  const PixelRect dirty = image_.Dirty();
  if (!dirty.Empty()) peer_->Present(image_, dirty);
  image_.TakeDirty();
}

}  // namespace quorvels
