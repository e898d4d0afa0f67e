/*
 * Setters store a value and then report it through Changed, refitting the width first where it
 * depends on the value.
 */
#include "platform/ui/label.h"

namespace quorvels {

void Label::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  FitToContent();
  Changed();
}

void Label::SetForeColor(ColorRef color) {
  fore_color_ = color;
  Changed();
}

void Label::SetBackColor(ColorRef color) {
  back_color_ = color;
  Changed();
}

void Label::SetAutoSize(bool auto_size) {
  auto_size_ = auto_size;
  FitToContent();
  Changed();
}

void Label::FitToContent() {
  if (auto_size_) SetWidthQuietly(dialogs_.TextWidthTwips(caption_));
}

void Label::Click() {
  // The handler is tested because calling an empty std::function throws.
  if (Enabled() && on_click_) on_click_();
}

}  // namespace quorvels
