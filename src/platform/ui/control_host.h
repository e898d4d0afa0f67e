#pragma once
// How a window's controls reach a backend that shows them as widgets of its own. The window
// announces each control once, after placing it; the backend then keeps its widget in step
// through the control's observer and turns the widget's input into calls on the control. The
// widgets take the keyboard focus in the order the controls were announced.
#include "platform/ui/combo_box.h"
#include "platform/ui/command_button.h"
#include "platform/ui/control.h"
#include "platform/ui/keyboard_focus.h"
#include "platform/ui/label.h"
#include "platform/ui/vscroll_bar.h"

namespace quorvels {

class ControlHost {
 public:
  virtual ~ControlHost() = default;

  // Where the widgets report focus changes; it lives as long as the controls do.
  virtual void SetKeyboard(KeyboardFocus& keyboard) = 0;
  // A label whose access key (the letter after "&") moves the focus to leads_to, if not null.
  virtual void AddLabel(Label& label, Control* leads_to) = 0;
  virtual void AddScrollBar(VScrollBar& bar) = 0;
  virtual void AddList(ComboBox& list) = 0;
  virtual void AddButton(CommandButton& button) = 0;
};

}  // namespace quorvels
