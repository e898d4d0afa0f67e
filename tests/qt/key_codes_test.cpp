#include "platform/qt/key_codes.h"

#include <gtest/gtest.h>

#include <Qt>

namespace quorvels::qt {
namespace {

struct KeyCase {
  int qt_key;
  bool keypad;
  int16_t expected;
};

TEST(VirtualKeyFromQtKey, GivesTheWindowsNumbers) {
  const KeyCase cases[] = {
      {Qt::Key_K, false, 75},
      {Qt::Key_A, false, 65},
      {Qt::Key_Z, false, 90},
      {Qt::Key_0, false, 48},
      {Qt::Key_9, false, 57},
      {Qt::Key_Space, false, 32},
      {Qt::Key_Shift, false, 16},
      {Qt::Key_Control, false, 17},
      {Qt::Key_Alt, false, 18},
      {Qt::Key_Escape, false, 27},
      {Qt::Key_Return, false, 13},
      {Qt::Key_Enter, true, 13},
      {Qt::Key_Left, false, 37},
      {Qt::Key_Up, false, 38},
      {Qt::Key_Right, false, 39},
      {Qt::Key_Down, false, 40},
      {Qt::Key_F1, false, 112},
      {Qt::Key_F12, false, 123},
      {Qt::Key_Backspace, false, 8},
      {Qt::Key_Tab, false, 9},
      {Qt::Key_Delete, false, 46},
      {Qt::Key_Home, false, 36},
      {Qt::Key_PageDown, false, 34},
      // The keypad's digits and operators are keys of their own.
      {Qt::Key_5, true, 101},
      {Qt::Key_0, true, 96},
      {Qt::Key_Asterisk, true, 106},
      {Qt::Key_Minus, true, 109},
      {Qt::Key_Slash, true, 111},
      // A shifted symbol is reported as the key that makes it.
      {Qt::Key_Exclam, false, '1'},
      {Qt::Key_ParenRight, false, '0'},
      {Qt::Key_Minus, false, 189},
      {Qt::Key_Underscore, false, 189},
      {Qt::Key_unknown, false, 0},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(VirtualKeyFromQtKey(c.qt_key, c.keypad), c.expected)
        << "Qt key 0x" << std::hex << c.qt_key << (c.keypad ? " on the keypad" : "");
  }
}

struct ShiftCase {
  int modifiers;
  int key;
  int16_t expected;
};

TEST(ShiftStateFromQt, ModifierKeysCountTheirOwnPress) {
  const ShiftCase cases[] = {
      {Qt::NoModifier, Qt::Key_K, 0},
      {Qt::ControlModifier, Qt::Key_K, 2},
      // X reports a modifier key's press with the state from before it; Ctrl alone must be 2.
      {Qt::NoModifier, Qt::Key_Control, 2},
      {Qt::NoModifier, Qt::Key_Shift, 1},
      {Qt::NoModifier, Qt::Key_Alt, 4},
      {Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_K, 3},
      {Qt::ShiftModifier, Qt::Key_Control, 3},
      {Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_A, 7},
      // The keypad and meta modifiers are no part of the state.
      {Qt::KeypadModifier | Qt::MetaModifier, Qt::Key_5, 0},
  };
  for (const ShiftCase& c : cases) {
    EXPECT_EQ(ShiftStateFromQt(c.modifiers, c.key), c.expected)
        << "modifiers 0x" << std::hex << c.modifiers << " key 0x" << c.key;
  }
}

}  // namespace
}  // namespace quorvels::qt
