/*
 * Ties a window peer to the image it is shown from. PlaceInTwips fits the image to the client
 * area, and Refresh presents the area that has changed since the last one.
 */
#include "platform/ui/image_window.h"

#include "base/numbers.h"

namespace quorvels {

void ImageWindow::CreatePeer(WindowStyle style, WindowHandle parent, InputSink* sink) {
  peer_ = platform_.windows.CreatePeer({style, parent, sink, &image_});
  handle_ = peer_->Handle();
}

void ImageWindow::PlaceInTwips(double left, double top, double width, double height) {
  const ScreenInfo screen = platform_.desktop.Screen();
  const int32_t x = RoundToInt32(left / screen.twips_per_pixel_x);
  const int32_t y = RoundToInt32(top / screen.twips_per_pixel_y);
  const int32_t w = RoundToInt32(width / screen.twips_per_pixel_x);
  const int32_t h = RoundToInt32(height / screen.twips_per_pixel_y);
  // Right is the rounded left plus the rounded width: at 15 twips per pixel, left 100 and width
  // 100 give 7 and 14, though 200 / 15 rounds to 13.
  peer_->SetGeometry({x, y, x + w, y + h});
  const PixelRect client = peer_->ClientRect();
  // A move that leaves the client size alone keeps the image and its pixels.
  if (client.Width() != image_.width() || client.Height() != image_.height()) {
    image_.Resize(client.Width(), client.Height(), PixelFromColorRef(back_color_),
                  peer_->NewPixelStore(client.Width(), client.Height()));
  }
}

void ImageWindow::SetBackColor(ColorRef color) {
  back_color_ = color;
  Cls();
}

void ImageWindow::Cls() { image_.Fill(PixelFromColorRef(back_color_)); }

void ImageWindow::Refresh() {
  // The peer may read the image's changed parts within the region while it presents.
  const PixelRect dirty = image_.Dirty();
  if (peer_ && !dirty.Empty()) peer_->Present(image_, dirty);
  image_.TakeDirty();
}

}  // namespace quorvels
