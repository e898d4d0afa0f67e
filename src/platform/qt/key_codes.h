#pragma once
// The toolkit's key events in the terms the windows expect: Windows virtual-key numbers and the
// modifier bits 1 Shift, 2 Ctrl, 4 Alt.
#include <cstdint>

namespace quorvels::qt {

// The virtual-key code for a Qt key (Qt::Key) pressed with or without the keypad modifier;
// 0 for keys that have none.
int16_t VirtualKeyFromQtKey(int qt_key, bool keypad);

// The modifier state from Qt::KeyboardModifiers. A modifier key's own press counts as held, as
// it does where the codes come from (Ctrl pressed alone reports state 2).
int16_t ShiftStateFromQt(int qt_modifiers, int qt_key_being_pressed);

}  // namespace quorvels::qt
