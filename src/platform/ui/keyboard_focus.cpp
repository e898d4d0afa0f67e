#include "platform/ui/keyboard_focus.h"

namespace quorvels {

void KeyboardFocus::SetFocus(Control& control) {
  if (focused_ == &control) return;
  Control* previous = focused_;
  // Moved before either handler runs, so LostFocus already finds the new control in Focused().
  focused_ = &control;
  if (previous) previous->LostFocus();
  control.GotFocus();
}

void KeyboardFocus::PressButtonWithRole(bool default_role) {
  // Buttons are tried in the order they were added; without a match the key is dropped.
  for (CommandButton* button : buttons_) {
    if (default_role ? button->Default() : button->Cancel()) {
      button->Click();
      return;
    }
  }
}

void KeyboardFocus::KeyDown(int16_t key_code, int16_t shift) {
  if (key_code == kVkReturn) {
    // As on every desktop: Enter on Cancel cancels, it does not save.
    if (auto* button = dynamic_cast<CommandButton*>(focused_)) {
      button->Click();
    } else {
      PressButtonWithRole(true);
    }
  } else if (key_code == kVkEscape) {
    PressButtonWithRole(false);
  } else if (focused_) {
    focused_->KeyDown(key_code, shift);
  }
}

void KeyboardFocus::KeyPress(int16_t ascii) {
  // Enter and Esc arrive as characters too; they belong to the buttons.
  if (ascii == kVkReturn || ascii == kVkEscape) return;
  if (focused_) focused_->KeyPress(ascii);
}

}  // namespace quorvels
