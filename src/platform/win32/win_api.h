#pragma once
// The one way the backend includes the Windows headers. Their A/W name macros would rename
// the platform layer's own FindWindow, MessageBox and SystemParametersInfo, so they go; the
// backend calls the wide functions by their full names.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#undef FindWindow
#undef MessageBox
#undef SystemParametersInfo

#include <cstdint>

#include "platform/ui/types.h"

namespace quorvels::win32 {

// Window handles are 32-bit numbers on the command line and in the models; the system keeps
// only their low 32 bits significant, also in 64-bit processes, and widens them with the sign.
inline HWND ToHwnd(WindowHandle handle) {
  // NOLINTNEXTLINE(performance-no-int-to-ptr): a handle is a number to the system
  return reinterpret_cast<HWND>(static_cast<intptr_t>(handle));
}
inline WindowHandle ToHandle(HWND window) {
  return static_cast<WindowHandle>(reinterpret_cast<intptr_t>(window));
}

}  // namespace quorvels::win32
