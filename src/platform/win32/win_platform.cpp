/*
 * Prepares the process and assembles the backend's parts. Newer system routines are looked up at
 * run time, so a system without one skips that step.
 */
#include "platform/win32/win_platform.h"

#include "platform/win32/bound_routine.h"

namespace quorvels::win32 {
namespace {

using SetProcessDpiAwarenessContextProc = BOOL(WINAPI*)(HANDLE);
using SetProcessDpiAwareProc = BOOL(WINAPI*)();
using InitCommonControlsExProc = BOOL(WINAPI*)(const void*);

// DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
const auto kPerMonitorAwareV2 = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-4));

// The common controls' window classes, in the version the manifest asks for.
void LoadCommonControls() {
  static BoundRoutine init{L"comctl32.dll", "InitCommonControlsEx"};
  // Laid out like INITCOMMONCONTROLSEX, two DWORDs, with its own size of 8 bytes first.
  struct {
    DWORD size;
    DWORD classes;
  } request{sizeof(request), 0x00004000 /* ICC_STANDARD_CLASSES */};
  if (const auto routine = init.Get<InitCommonControlsExProc>()) routine(&request);
}

}  // namespace

void BecomeDpiAware() {
  static BoundRoutine per_monitor{L"user32.dll", "SetProcessDpiAwarenessContext"};
  static BoundRoutine system_aware{L"user32.dll", "SetProcessDPIAware"};
  // Falls back to system-wide awareness when the per-monitor routine is missing or refuses.
  if (const auto routine = per_monitor.Get<SetProcessDpiAwarenessContextProc>()) {
    if (routine(kPerMonitorAwareV2)) return;
  }
  if (const auto routine = system_aware.Get<SetProcessDpiAwareProc>()) routine();
}

// Members are built in their declared order, which matters here: the message window must exist
// before desktop_ takes it, and the font before windows_ and dialogs_ do. Destruction runs in
// reverse, so the users go first.
WinPlatform::WinPlatform()
    : events_(clock_),
      windows_(events_, font_.get()),
      desktop_(events_.MessageWindow()),
      dialogs_(font_.get()),
      platform_{clock_, events_, random_, desktop_, windows_, dialogs_} {
  LoadCommonControls();
  random_.SeedFromClock();
}

}  // namespace quorvels::win32
