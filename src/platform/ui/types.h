#pragma once
#include <cstdint>

namespace quorvels {

// A 32-bit window number, as the host passes it on the command line; 0 names no window.
using WindowHandle = int32_t;

// Modifier state bits of key and mouse events.
inline constexpr int16_t kShiftMask = 1;
inline constexpr int16_t kCtrlMask = 2;
inline constexpr int16_t kAltMask = 4;

}  // namespace quorvels
