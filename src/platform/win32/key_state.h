#pragma once
// The keyboard's state as the models take it, read from the system's per-thread key state
// (what the message being handled saw).
#include <cstdint>

namespace quorvels::win32 {

// Whether the virtual key was down.
bool KeyIsDown(int virtual_key);

// Shift, Ctrl and Alt as the models' shift argument (kShiftMask, kCtrlMask, kAltMask).
int16_t ShiftState();

}  // namespace quorvels::win32
