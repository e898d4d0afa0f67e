#pragma once
// A command button. The form's Enter key presses the focused button, or the default one when
// no button has the focus, and Esc the cancel button (KeyboardFocus); a disabled button
// ignores clicks.
#include <functional>
#include <string>

#include "platform/ui/control.h"

namespace quorvels {

class CommandButton : public Control {
 public:
  void SetCaption(std::string caption);
  const std::string& Caption() const { return caption_; }

  void SetDefault(bool is_default);
  bool Default() const { return default_; }
  void SetCancel(bool is_cancel);
  bool Cancel() const { return cancel_; }

  void OnClick(std::function<void()> handler) { on_click_ = std::move(handler); }
  // A press by the user (mouse, Space, Enter or Esc); nothing while disabled.
  void Click();

 private:
  std::string caption_;
  bool default_ = false;
  bool cancel_ = false;
  std::function<void()> on_click_;
};

}  // namespace quorvels
