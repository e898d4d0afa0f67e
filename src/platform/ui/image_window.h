#pragma once
// What a form and a picture box share: a window of the backend's, shown from a persistent
// image that follows the window's client size, with a background colour, placed in twips.
#include <memory>

#include "platform/raster/image.h"
#include "platform/ui/platform.h"
#include "platform/ui/target.h"
#include "platform/ui/window_system.h"

namespace quorvels {

class ImageWindow : public Target {
 public:
  ImageWindow(const ImageWindow&) = delete;
  ImageWindow& operator=(const ImageWindow&) = delete;

  // Target. hwnd stays the same number after the window is gone, so IsWindow fails on it.
  WindowHandle hwnd() const override { return handle_; }
  Image& hdc() override { return image_; }
  // Setting the background clears the persistent image to it, as the toolkit does.
  void SetBackColor(ColorRef color) override;
  ColorRef BackColor() const override { return back_color_; }
  void Cls() override;
  void Refresh() override;
  bool PacedByDisplay() const override { return peer_ != nullptr && peer_->PacedByDisplay(); }
  bool ReadyToShow() const override { return peer_ == nullptr || peer_->ReadyToShow(); }
  int32_t DisplayFrameMs() const override { return peer_ != nullptr ? peer_->DisplayFrameMs() : 0; }

 protected:
  explicit ImageWindow(Platform& platform) : platform_(platform) {}
  ~ImageWindow() override = default;

  void CreatePeer(WindowStyle style, WindowHandle parent, InputSink* sink);
  // Null once the window is destroyed.
  WindowPeer* peer() const { return peer_.get(); }
  // Destroys the window (and the backend's windows inside it).
  void DestroyPeer() { peer_.reset(); }
  // Places the window at a rectangle in twips, each edge rounded to pixels, and makes the
  // image the size of its client area. The window must exist.
  void PlaceInTwips(double left, double top, double width, double height);
  const Image& image() const { return image_; }

  Platform& platform_;

 private:
  std::unique_ptr<WindowPeer> peer_;
  WindowHandle handle_ = 0;
  ColorRef back_color_ = 0;
  Image image_;
};

}  // namespace quorvels
