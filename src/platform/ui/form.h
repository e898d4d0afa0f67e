#pragma once
// The portable model of a top-level window (a form). A concrete window derives from Form and
// overrides the handlers it needs. Forms are created by Forms::Load, which owns them; a form's
// object lives on while one of its handlers runs, even after the form was unloaded inside it.
#include <memory>
#include <string>

#include "platform/ui/image_window.h"

namespace quorvels {

class Forms;

enum class ScaleMode { kTwips, kPixels };

class Form : public ImageWindow, public InputSink, public std::enable_shared_from_this<Form> {
 public:
  Form(Platform& platform, Forms& forms, WindowStyle style, ScaleMode scale);
  ~Form() override;
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  Platform& platform() const { return platform_; }

  void SetCaption(std::string caption);
  const std::string& Caption() const { return caption_; }

  // Outer position and size in twips, in screen coordinates.
  void Move(double left, double top, double width, double height);
  void Move(double left, double top) { Move(left, top, width_, height_); }
  double Left() const { return left_; }
  double Top() const { return top_; }
  double Width() const { return width_; }
  double Height() const { return height_; }

  // Shows the window, not modal; the backend reports its activation as an event.
  void Show();
  void Hide();
  bool Visible() const { return visible_; }

  // Runs QueryUnload (which may cancel), then Unload, then destroys the window and releases
  // the object from the loaded forms. Returns false when the close was cancelled. A close
  // requested while one is already in progress (from events that its handlers process) is
  // part of that close and is ignored.
  bool Unload();
  bool IsLoaded() const { return loaded_; }

  // Target: in the form's scale mode.
  double ScaleWidth() const override;
  double ScaleHeight() const override;

  // InputSink: ignored once the window is gone.
  void DispatchActivate() override;
  void DispatchMouseDown(int16_t button, int16_t shift, float x, float y) override;
  void DispatchMouseMove(int16_t button, int16_t shift, float x, float y) override;
  void DispatchKeyDown(int16_t key_code, int16_t shift) override;
  void DispatchKeyPress(int16_t ascii) override;
  void DispatchClose() override;
  void DispatchDisplayChange() override;

  // Called by Forms::Load once the object is owned.
  void RunLoad();

 protected:
  virtual void OnLoad() {}
  virtual void OnActivate() {}
  virtual void OnMouseDown(int16_t /*button*/, int16_t /*shift*/, float /*x*/, float /*y*/) {}
  virtual void OnMouseMove(int16_t /*button*/, int16_t /*shift*/, float /*x*/, float /*y*/) {}
  virtual void OnKeyDown(int16_t /*key_code*/, int16_t /*shift*/) {}
  virtual void OnKeyPress(int16_t /*ascii*/) {}
  virtual void OnQueryUnload(bool& /*cancel*/) {}
  virtual void OnUnload() {}
  virtual void OnDisplayChange() {}

  using ImageWindow::peer;

 private:
  Forms& forms_;
  ScaleMode scale_;
  std::string caption_;
  double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = false;
  bool loaded_ = true;
  bool unloading_ = false;
};

}  // namespace quorvels
