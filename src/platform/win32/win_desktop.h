/*
 * Declares the Desktop implementation that talks to Windows directly. Its only state is the
 * clipboard helper and two routines bound by library and name; the other calls ask the system
 * afresh. Results that can be missing are reported by a bool with an output parameter or by an
 * optional.
 */
#pragma once
// The desktop on the real calls: other processes' windows, the system parameters, the cursor,
// the version query, the registry, the password provider, the clipboard and the screen.
#include "platform/ui/desktop.h"
#include "platform/win32/bound_routine.h"
#include "platform/win32/win_clipboard.h"

namespace quorvels::win32 {

class WinDesktop : public Desktop {
 public:
  // The window is not owned here and must stay valid while the clipboard is used; WinPlatform
  // passes the event loop's message window.
  explicit WinDesktop(HWND clipboard_owner);

  WindowHandle FindWindow(std::string_view title) override;
  void BringWindowToTop(WindowHandle window) override;
  void SetForegroundWindow(WindowHandle window) override;
  bool IsWindow(WindowHandle window) override;
  // Returns false and leaves rect untouched when the window is gone or the call fails.
  bool GetClientRect(WindowHandle window, PixelRect& rect) override;
  WindowHandle SetParent(WindowHandle child, WindowHandle new_parent) override;
  bool GetWindowPlacement(WindowHandle window, PixelRect& normal) override;
  void EnableWindow(WindowHandle window, bool enable) override;
  void SetTopmost(WindowHandle window) override;

  void SystemParametersInfo(SystemParameter parameter, int32_t value) override;
  int32_t ShowCursor(bool show) override;
  int32_t PlatformId() override;
  // A value longer than buffer_size is not read again with a larger buffer; the error code is
  // returned instead.
  RegistryRead ReadUserRegistryValue(std::string_view key, std::string_view value,
                                     std::size_t buffer_size) override;

  // Both password calls return an empty optional when the system does not offer the routine.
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
  WinClipboard clipboard_;
  // The A at the end of PwdChangePasswordA marks the ANSI form, which is why its key is passed as
  // narrow text.
  BoundRoutine verify_password_{L"password.cpl", "VerifyScreenSavePwd"};
  BoundRoutine change_password_{L"mpr", "PwdChangePasswordA"};
};

}  // namespace quorvels::win32
