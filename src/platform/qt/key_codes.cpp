/*
 * Translates Qt key codes and modifier flags into virtual-key numbers and a mask of held
 * modifiers. VirtualKeyFromQtKey tries the keypad codes first, then the ranges it can compute,
 * then searches kKeyTable. ShiftStateFromQt works apart from that path, and neither function keeps
 * state between calls.
 */
#include "platform/qt/key_codes.h"

#include <Qt>
#include <utility>

#include "platform/ui/types.h"

namespace quorvels::qt {
namespace {

// Keys whose Qt code differs from the virtual-key number. Letters (65-90), digits (48-57) and
// the space bar (32) carry the same number in both and need no entry.
constexpr std::pair<int, int16_t> kKeyTable[] = {
    {Qt::Key_Backspace, 8},
    {Qt::Key_Tab, 9},
    {Qt::Key_Backtab, 9},
    {Qt::Key_Clear, 12},
    {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},
    {Qt::Key_Shift, 16},
    {Qt::Key_Control, 17},
    {Qt::Key_Alt, 18},
    {Qt::Key_AltGr, 18},
    {Qt::Key_Pause, 19},
    {Qt::Key_CapsLock, 20},
    {Qt::Key_Escape, 27},
    {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},
    {Qt::Key_Home, 36},
    {Qt::Key_Left, 37},
    {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},
    {Qt::Key_Down, 40},
    {Qt::Key_Select, 41},
    {Qt::Key_Printer, 42},
    {Qt::Key_Execute, 43},
    {Qt::Key_Print, 44},
    {Qt::Key_Insert, 45},
    {Qt::Key_Delete, 46},
    {Qt::Key_Help, 47},
    {Qt::Key_Meta, 91},
    {Qt::Key_Super_L, 91},
    {Qt::Key_Super_R, 92},
    {Qt::Key_Menu, 93},
    {Qt::Key_Sleep, 95},
    {Qt::Key_NumLock, 144},
    {Qt::Key_ScrollLock, 145},
    // Punctuation, as on a US keyboard; a shifted symbol names the key that makes it.
    {Qt::Key_Semicolon, 186},
    {Qt::Key_Colon, 186},
    {Qt::Key_Equal, 187},
    {Qt::Key_Plus, 187},
    {Qt::Key_Comma, 188},
    {Qt::Key_Less, 188},
    {Qt::Key_Minus, 189},
    {Qt::Key_Underscore, 189},
    {Qt::Key_Period, 190},
    {Qt::Key_Greater, 190},
    {Qt::Key_Slash, 191},
    {Qt::Key_Question, 191},
    {Qt::Key_QuoteLeft, 192},
    {Qt::Key_AsciiTilde, 192},
    {Qt::Key_BracketLeft, 219},
    {Qt::Key_BraceLeft, 219},
    {Qt::Key_Backslash, 220},
    {Qt::Key_Bar, 220},
    {Qt::Key_BracketRight, 221},
    {Qt::Key_BraceRight, 221},
    {Qt::Key_Apostrophe, 222},
    {Qt::Key_QuoteDbl, 222},
    // Shifted digits.
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
    // Media and browser keys that keyboards commonly carry.
    {Qt::Key_VolumeMute, 173},
    {Qt::Key_VolumeDown, 174},
    {Qt::Key_VolumeUp, 175},
    {Qt::Key_MediaNext, 176},
    {Qt::Key_MediaPrevious, 177},
    {Qt::Key_MediaStop, 178},
    {Qt::Key_MediaPlay, 179},
};

// On the keypad: digits and operators have keys of their own.
int16_t KeypadKey(int qt_key) {
  // Keypad 5 gives 96 + 5 = 101, while the 5 of the main row stays 53.
  if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) {
    return static_cast<int16_t>(96 + (qt_key - Qt::Key_0));
  }
  // The same symbols have other numbers off the keypad: an asterisk is 106 here, but in kKeyTable
  // it stands for the 8 key that makes it when shifted.
  switch (qt_key) {
    case Qt::Key_Asterisk:
      return 106;
    case Qt::Key_Plus:
      return 107;
    case Qt::Key_Minus:
      return 109;
    case Qt::Key_Period:
    case Qt::Key_Comma:
      return 110;
    case Qt::Key_Slash:
      return 111;
    default:
      return 0;
  }
}

}  // namespace

int16_t VirtualKeyFromQtKey(int qt_key, bool keypad) {
  if (keypad) {
    // 0 means the keypad has no code of its own for the key, so the search goes on: keypad Enter
    // ends in the table as 13, and Home as 36.
    if (const int16_t code = KeypadKey(qt_key)) return code;
  }
  // Has to follow the keypad test, or keypad digits would be caught here and come out as main-row
  // digits.
  if ((qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) ||
      (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) || qt_key == Qt::Key_Space) {
    // These codes are at most 90, so the narrowing loses nothing. Qt's codes for special keys
    // start at 0x01000000 and would not fit, which is why they go through the table.
    return static_cast<int16_t>(qt_key);
  }
  // Both numberings run without gaps: F5 gives 112 + 4 = 116 and F24 gives 135. Keys from F25 on
  // match nothing below and yield 0.
  if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F24) {
    return static_cast<int16_t>(112 + (qt_key - Qt::Key_F1));
  }
  // Several Qt keys may share one code, as comma and less-than share 188, so the table cannot be
  // read backwards to a single key.
  for (const auto& [key, code] : kKeyTable) {
    if (key == qt_key) return code;
  }
  return 0;
}

// Each bit is set from the held modifiers or from the key itself: pressing Ctrl while Shift is
// held gives 1 | 2 = 3. Mouse handlers pass 0 as the key, which matches no modifier, so only the
// held ones count.
int16_t ShiftStateFromQt(int qt_modifiers, int qt_key_being_pressed) {
  int16_t state = 0;
  if ((qt_modifiers & Qt::ShiftModifier) != 0 || qt_key_being_pressed == Qt::Key_Shift) {
    state |= kShiftMask;
  }
  if ((qt_modifiers & Qt::ControlModifier) != 0 || qt_key_being_pressed == Qt::Key_Control) {
    state |= kCtrlMask;
  }
  if ((qt_modifiers & Qt::AltModifier) != 0 || qt_key_being_pressed == Qt::Key_Alt) {
    state |= kAltMask;
  }
  return state;
}

}  // namespace quorvels::qt
