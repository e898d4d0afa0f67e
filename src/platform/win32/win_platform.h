#pragma once
// The whole Windows backend in one object. Make it before any window.
#include "platform/ui/platform.h"
#include "platform/ui/standard_random.h"
#include "platform/win32/dialog_font.h"
#include "platform/win32/win_clock.h"
#include "platform/win32/win_desktop.h"
#include "platform/win32/win_dialogs.h"
#include "platform/win32/win_event_loop.h"
#include "platform/win32/win_window_system.h"

namespace quorvels::win32 {

// One picture pixel per device pixel, also on high-DPI screens, where the manifest has not
// said so already.
void BecomeDpiAware();

class WinPlatform {
 public:
  WinPlatform();
  WinPlatform(const WinPlatform&) = delete;
  WinPlatform& operator=(const WinPlatform&) = delete;

  Platform& platform() { return platform_; }

 private:
  // First of all: the dialog font and every measurement depend on it.
  struct DpiAwareness {
    DpiAwareness() { BecomeDpiAware(); }
  };
  DpiAwareness dpi_awareness_;
  WinClock clock_;
  WinEventLoop events_;
  StandardRandom random_;
  DialogFont font_;
  WinWindowSystem windows_;
  WinDesktop desktop_;
  WinDialogs dialogs_;
  Platform platform_;
};

}  // namespace quorvels::win32
