#include "platform/ui/form.h"

#include "base/numbers.h"
#include "platform/ui/forms.h"

namespace quorvels {

Form::Form(Platform& platform, Forms& forms, WindowStyle style, ScaleMode scale)
    : platform_(platform), forms_(forms), scale_(scale) {
  peer_ = platform_.windows.CreatePeer({style, 0, this, &image_});
  handle_ = peer_->Handle();
}

Form::~Form() = default;

void Form::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  if (peer_) peer_->SetCaption(caption_);
}

void Form::Move(double left, double top, double width, double height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  if (!peer_) return;
  const ScreenInfo screen = platform_.desktop.Screen();
  const int32_t x = RoundToInt32(left / screen.twips_per_pixel_x);
  const int32_t y = RoundToInt32(top / screen.twips_per_pixel_y);
  peer_->SetGeometry({x, y, x + RoundToInt32(width / screen.twips_per_pixel_x),
                      y + RoundToInt32(height / screen.twips_per_pixel_y)});
  SyncImageToClient();
}

void Form::SyncImageToClient() {
  const PixelRect client = peer_->ClientRect();
  if (client.Width() != image_.width() || client.Height() != image_.height()) {
    image_.Resize(client.Width(), client.Height(), PixelFromColorRef(back_color_),
                  peer_->NewPixelStore(client.Width(), client.Height()));
  }
}

void Form::Show() {
  visible_ = true;
  if (peer_) peer_->SetVisible(true);
}

void Form::Hide() {
  visible_ = false;
  if (peer_) peer_->SetVisible(false);
}

bool Form::Unload() {
  if (!loaded_) return true;
  if (unloading_) {
    return false;
  }
  auto keep_alive = shared_from_this();
  unloading_ = true;
  struct ClearOnExit {
    bool& flag;
    ~ClearOnExit() { flag = false; }
  } clear_unloading{unloading_};
  bool cancel = false;
  OnQueryUnload(cancel);
  if (cancel || !loaded_) return !loaded_;
  OnUnload();
  loaded_ = false;
  peer_.reset();  // the window and its children are destroyed here
  forms_.Release(*this);
  return true;
}

double Form::ScaleWidth() const {
  if (scale_ == ScaleMode::kPixels) return image_.width();
  return image_.width() * platform_.desktop.Screen().twips_per_pixel_x;
}

double Form::ScaleHeight() const {
  if (scale_ == ScaleMode::kPixels) return image_.height();
  return image_.height() * platform_.desktop.Screen().twips_per_pixel_y;
}

void Form::SetBackColor(ColorRef color) {
  back_color_ = color;
  Cls();
}

void Form::Cls() { image_.Fill(PixelFromColorRef(back_color_)); }

void Form::Refresh() {
  // The peer may read the image's changed parts within the region while it presents.
  const PixelRect dirty = image_.Dirty();
  if (peer_ && !dirty.Empty()) peer_->Present(image_, dirty);
  image_.TakeDirty();
}

void Form::RunLoad() {
  auto keep_alive = shared_from_this();
  OnLoad();
}

void Form::DispatchActivate() {
  if (!peer_) return;
  auto keep_alive = shared_from_this();
  OnActivate();
}

void Form::DispatchMouseDown(int16_t button, int16_t shift, float x, float y) {
  if (!peer_) return;
  auto keep_alive = shared_from_this();
  OnMouseDown(button, shift, x, y);
}

void Form::DispatchMouseMove(int16_t button, int16_t shift, float x, float y) {
  if (!peer_) return;
  auto keep_alive = shared_from_this();
  OnMouseMove(button, shift, x, y);
}

void Form::DispatchKeyDown(int16_t key_code, int16_t shift) {
  if (!peer_) return;
  auto keep_alive = shared_from_this();
  OnKeyDown(key_code, shift);
}

void Form::DispatchKeyPress(int16_t ascii) {
  if (!peer_) return;
  auto keep_alive = shared_from_this();
  OnKeyPress(ascii);
}

void Form::DispatchDisplayChange() {
  if (!peer_) return;
  auto keep_alive = shared_from_this();
  OnDisplayChange();
}

void Form::DispatchClose() {
  if (!peer_) return;
  Unload();
}

}  // namespace quorvels
