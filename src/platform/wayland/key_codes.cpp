/*
 * Translates key symbols into virtual-key numbers and folds modifier flags into one bit mask;
 * neither function keeps state between calls. VirtualKeyFromKeysym handles letters, digits, keypad
 * digits and function keys by arithmetic, because both numberings run consecutively there, and
 * looks up the rest in kKeyTable. Several symbols can share one code, as left and right Shift do,
 * so a code does not lead back to a single symbol.
 */
#include "platform/wayland/key_codes.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <utility>

#include "platform/ui/types.h"

namespace quorvels::wayland {
namespace {

// Keys whose symbol is not its virtual-key number's letter or digit.
constexpr std::pair<uint32_t, int16_t> kKeyTable[] = {
    {XKB_KEY_BackSpace, 8},
    {XKB_KEY_Tab, 9},
    {XKB_KEY_ISO_Left_Tab, 9},
    {XKB_KEY_Clear, 12},
    {XKB_KEY_Return, 13},
    {XKB_KEY_KP_Enter, 13},
    {XKB_KEY_Shift_L, 16},
    {XKB_KEY_Shift_R, 16},
    {XKB_KEY_Control_L, 17},
    {XKB_KEY_Control_R, 17},
    {XKB_KEY_Alt_L, 18},
    {XKB_KEY_Alt_R, 18},
    {XKB_KEY_ISO_Level3_Shift, 18},
    {XKB_KEY_Pause, 19},
    {XKB_KEY_Caps_Lock, 20},
    {XKB_KEY_Escape, 27},
    {XKB_KEY_space, 32},
    {XKB_KEY_Prior, 33},
    {XKB_KEY_Next, 34},
    {XKB_KEY_End, 35},
    {XKB_KEY_Home, 36},
    {XKB_KEY_Left, 37},
    {XKB_KEY_Up, 38},
    {XKB_KEY_Right, 39},
    {XKB_KEY_Down, 40},
    {XKB_KEY_Select, 41},
    {XKB_KEY_Print, 44},
    {XKB_KEY_Execute, 43},
    {XKB_KEY_Insert, 45},
    {XKB_KEY_Delete, 46},
    {XKB_KEY_Help, 47},
    {XKB_KEY_Super_L, 91},
    {XKB_KEY_Super_R, 92},
    {XKB_KEY_Menu, 93},
    {XKB_KEY_KP_Multiply, 106},
    {XKB_KEY_KP_Add, 107},
    {XKB_KEY_KP_Separator, 108},
    {XKB_KEY_KP_Subtract, 109},
    {XKB_KEY_KP_Decimal, 110},
    {XKB_KEY_KP_Divide, 111},
    {XKB_KEY_Num_Lock, 144},
    {XKB_KEY_Scroll_Lock, 145},
    // Punctuation, as on a US keyboard; a shifted symbol names the key that makes it.
    {XKB_KEY_semicolon, 186},
    {XKB_KEY_colon, 186},
    {XKB_KEY_equal, 187},
    {XKB_KEY_plus, 187},
    {XKB_KEY_comma, 188},
    {XKB_KEY_less, 188},
    {XKB_KEY_minus, 189},
    {XKB_KEY_underscore, 189},
    {XKB_KEY_period, 190},
    {XKB_KEY_greater, 190},
    {XKB_KEY_slash, 191},
    {XKB_KEY_question, 191},
    {XKB_KEY_grave, 192},
    {XKB_KEY_asciitilde, 192},
    {XKB_KEY_bracketleft, 219},
    {XKB_KEY_braceleft, 219},
    {XKB_KEY_backslash, 220},
    {XKB_KEY_bar, 220},
    {XKB_KEY_bracketright, 221},
    {XKB_KEY_braceright, 221},
    {XKB_KEY_apostrophe, 222},
    {XKB_KEY_quotedbl, 222},
};

}  // namespace

int16_t VirtualKeyFromKeysym(uint32_t keysym) {
  // Both cases of a letter name the same key: XKB_KEY_c lies two past XKB_KEY_a and gives 65 + 2 =
  // 67, the number XKB_KEY_C has already.
  if (keysym >= XKB_KEY_a && keysym <= XKB_KEY_z) {
    return static_cast<int16_t>('A' + (keysym - XKB_KEY_a));
  }
  if (keysym >= XKB_KEY_A && keysym <= XKB_KEY_Z) return static_cast<int16_t>(keysym);
  // Digits have the same number in both schemes: XKB_KEY_5 is 53.
  if (keysym >= XKB_KEY_0 && keysym <= XKB_KEY_9) return static_cast<int16_t>(keysym);
  // Keypad digits stay distinct from the main row: keypad 5 gives 96 + 5 = 101.
  if (keysym >= XKB_KEY_KP_0 && keysym <= XKB_KEY_KP_9) {
    return static_cast<int16_t>(96 + (keysym - XKB_KEY_KP_0));  // VK_NUMPAD0...
  }
  // F5 gives 112 + 4 = 116, and F24, the end of the range, gives 135.
  if (keysym >= XKB_KEY_F1 && keysym <= XKB_KEY_F24) {
    return static_cast<int16_t>(112 + (keysym - XKB_KEY_F1));  // VK_F1...
  }
  // No symbol is listed twice, so the order of the table does not affect the result.
  for (const auto& [sym, code] : kKeyTable) {
    if (sym == keysym) return code;
  }
  return 0;
}

int16_t ShiftState(bool shift, bool ctrl, bool alt, uint32_t keysym_being_pressed) {
  // The switch only adds a flag and never clears one: left Ctrl pressed while Shift is held turns
  // 1 into 3.
  switch (keysym_being_pressed) {
    case XKB_KEY_Shift_L:
    case XKB_KEY_Shift_R:
      shift = true;
      break;
    case XKB_KEY_Control_L:
    case XKB_KEY_Control_R:
      ctrl = true;
      break;
    case XKB_KEY_Alt_L:
    case XKB_KEY_Alt_R:
      alt = true;
      break;
    default:
      break;
  }
  // The masks are separate bits, so any combination stays readable: Shift with Alt gives 1 + 4 =
  // 5.
  return static_cast<int16_t>((shift ? kShiftMask : 0) | (ctrl ? kCtrlMask : 0) |
                              (alt ? kAltMask : 0));
}

}  // namespace quorvels::wayland
