/*
 * Asks the system for one key at a time and gathers the modifiers into a mask.
 */
#include "platform/win32/key_state.h"

#include "platform/ui/types.h"
#include "platform/win32/win_api.h"

namespace quorvels::win32 {

// The high bit means down; the low one is the toggle state.
bool KeyIsDown(int virtual_key) { return (GetKeyState(virtual_key) & 0x8000) != 0; }

int16_t ShiftState() {
  int16_t shift = 0;
  if (KeyIsDown(VK_SHIFT)) shift |= kShiftMask;
  if (KeyIsDown(VK_CONTROL)) shift |= kCtrlMask;
  if (KeyIsDown(VK_MENU)) shift |= kAltMask;
  return shift;
}

}  // namespace quorvels::win32
