#pragma once
// The keyboard of one form: which of its controls has the focus, and where keys go. Enter
// presses the button with the focus, and the default button when the focus is on a control
// that is not a button; Esc presses the cancel button; every other key goes to the control
// with the focus.
#include <cstdint>
#include <vector>

#include "platform/ui/command_button.h"
#include "platform/ui/control.h"

namespace quorvels {

class KeyboardFocus {
 public:
  // The buttons whose default and cancel roles the keys look at.
  void AddButton(CommandButton& button) { buttons_.push_back(&button); }

  // The old control loses the focus (its handler runs first), then the new one gets it.
  // Nothing happens when it already has it.
  void SetFocus(Control& control);
  Control* Focused() const { return focused_; }

  void KeyDown(int16_t key_code, int16_t shift);
  void KeyPress(int16_t ascii);

 private:
  void PressButtonWithRole(bool default_role);

  Control* focused_ = nullptr;
  std::vector<CommandButton*> buttons_;
};

}  // namespace quorvels
