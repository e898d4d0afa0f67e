#include "platform/ui/command_button.h"

namespace quorvels {

void CommandButton::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  Changed();
}

void CommandButton::SetDefault(bool is_default) {
  default_ = is_default;
  Changed();
}

void CommandButton::SetCancel(bool is_cancel) {
  cancel_ = is_cancel;
  Changed();
}

void CommandButton::Click() {
  // A copy: the handler may unload the form that owns this button.
  if (!Enabled() || !on_click_) return;
  const auto handler = on_click_;
  handler();
}

}  // namespace quorvels
