#pragma once
// The desktop services on X11: windows of every client, the server's own screen saver, the
// cursor, the clipboard and the screen. On Linux, locking the screen is the desktop's business:
// there is no password check, and the password change only says who manages the password.
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_window_system.h"
#include "platform/qt/x11_windows.h"
#include "platform/qt/x_screen_saver.h"
#include "platform/ui/desktop.h"

namespace quorvels::qt {

// The primary screen's size in device pixels and its twips per pixel.
ScreenInfo ToolkitScreen();

class QtDesktop : public Desktop {
 public:
  QtDesktop(X11Windows& x11, QtWindowSystem& windows, XScreenSaver& screen_saver,
            QtClipboard& clipboard)
      : x11_(x11), windows_(windows), screen_saver_(screen_saver), clipboard_(clipboard) {}

  WindowHandle FindWindow(std::string_view title) override;
  void BringWindowToTop(WindowHandle window) override;
  void SetForegroundWindow(WindowHandle window) override;
  bool IsWindow(WindowHandle window) override;
  bool GetClientRect(WindowHandle window, PixelRect& rect) override;
  WindowHandle SetParent(WindowHandle child, WindowHandle new_parent) override;
  bool GetWindowPlacement(WindowHandle window, PixelRect& normal) override;
  void EnableWindow(WindowHandle window, bool enable) override;
  void SetTopmost(WindowHandle window) override;

  void SystemParametersInfo(SystemParameter parameter, int32_t value) override;
  int32_t ShowCursor(bool show) override;
  int32_t PlatformId() override { return kPlatformIdNt; }
  RegistryRead ReadUserRegistryValue(std::string_view key, std::string_view value,
                                     std::size_t buffer_size) override;
  std::optional<int32_t> VerifyScreenSavePwd(WindowHandle owner) override;
  std::optional<int32_t> PwdChangePassword(std::string_view provider_key,
                                           WindowHandle owner) override;

  bool ClipboardHasBitmap() override { return clipboard_.HasBitmap(); }
  void EmptyClipboard() override { clipboard_.Empty(); }
  void SetClipboardImage(const Image& image) override { clipboard_.SetImage(image); }

  ScreenInfo Screen() override;
  int32_t GetSystemMetrics(SystemMetric metric) override;
  ColorRef GetSysColor(SystemColor color) override;

 private:
  static xcb_window_t Id(WindowHandle window) { return static_cast<xcb_window_t>(window); }

  X11Windows& x11_;
  QtWindowSystem& windows_;
  XScreenSaver& screen_saver_;
  QtClipboard& clipboard_;
  int32_t cursor_count_ = 0;
};

}  // namespace quorvels::qt
