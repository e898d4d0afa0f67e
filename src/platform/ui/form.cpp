/*
 * Keeps a form's state apart from its window: setters store the value first and pass it on only
 * while the peer exists. Events enter through the Dispatch methods, which drop them once the peer
 * is gone. Unload asks the handlers, destroys the peer and then takes the form out of Forms.
 */
#include "platform/ui/form.h"

#include "platform/ui/forms.h"

namespace quorvels {

Form::Form(Platform& platform, Forms& forms, WindowStyle style, ScaleMode scale)
    : ImageWindow(platform), forms_(forms), scale_(scale) {
  // The sink is handed over during construction, but shared_from_this works only once a shared_ptr
  // owns the object, so no event may be dispatched from inside this call.
  CreatePeer(style, 0, this);
}

Form::~Form() = default;

void Form::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  if (WindowPeer* p = peer()) p->SetCaption(caption_);
}

void Form::Move(double left, double top, double width, double height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  if (peer() != nullptr) PlaceInTwips(left, top, width, height);
}

void Form::Show() {
  visible_ = true;
  if (WindowPeer* p = peer()) p->SetVisible(true);
}

void Form::Hide() {
  visible_ = false;
  if (WindowPeer* p = peer()) p->SetVisible(false);
}

bool Form::Unload() {
  if (!loaded_) return true;
  if (unloading_) {
    return false;
  }
  // Forms may hold the last other reference; without this one, Release could destroy the object
  // while Unload is still running.
  auto keep_alive = shared_from_this();
  unloading_ = true;
  // Declared after keep_alive and so destroyed before it: the flag is cleared while the form still
  // exists, also when a handler cancels or throws.
  struct ClearOnExit {
    bool& flag;
    ~ClearOnExit() { flag = false; }
  } clear_unloading{unloading_};
  bool cancel = false;
  OnQueryUnload(cancel);
  if (cancel || !loaded_) return !loaded_;
  OnUnload();
  loaded_ = false;
  DestroyPeer();  // the window and its children are destroyed here
  forms_.Release(*this);
  return true;
}

double Form::ScaleWidth() const {
  if (scale_ == ScaleMode::kPixels) return image().width();
  // At 15 twips per pixel, an image 200 pixels wide measures 3000.
  return image().width() * platform_.desktop.Screen().twips_per_pixel_x;
}

double Form::ScaleHeight() const {
  if (scale_ == ScaleMode::kPixels) return image().height();
  return image().height() * platform_.desktop.Screen().twips_per_pixel_y;
}

void Form::RunLoad() {
  auto keep_alive = shared_from_this();
  OnLoad();
}

void Form::DispatchActivate() {
  if (peer() == nullptr) return;
  auto keep_alive = shared_from_this();
  OnActivate();
}

void Form::DispatchMouseDown(int16_t button, int16_t shift, float x, float y) {
  if (peer() == nullptr) return;
  auto keep_alive = shared_from_this();
  OnMouseDown(button, shift, x, y);
}

void Form::DispatchMouseMove(int16_t button, int16_t shift, float x, float y) {
  if (peer() == nullptr) return;
  auto keep_alive = shared_from_this();
  OnMouseMove(button, shift, x, y);
}

void Form::DispatchKeyDown(int16_t key_code, int16_t shift) {
  if (peer() == nullptr) return;
  auto keep_alive = shared_from_this();
  OnKeyDown(key_code, shift);
}

void Form::DispatchKeyPress(int16_t ascii) {
  if (peer() == nullptr) return;
  auto keep_alive = shared_from_this();
  OnKeyPress(ascii);
}

void Form::DispatchDisplayChange() {
  if (peer() == nullptr) return;
  auto keep_alive = shared_from_this();
  OnDisplayChange();
}

void Form::DispatchClose() {
  if (peer() == nullptr) return;
  Unload();
}

}  // namespace quorvels
