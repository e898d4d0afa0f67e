#pragma once
// The desktop services on Wayland. A client sees no other client's windows: windows of other
// processes are found through their title locks (title_lock.h), and nothing of ours can be
// put into another program's window. Locking the screen is the compositor's business, as on
// X11: there is no password check here.
#include "platform/ui/desktop.h"
#include "platform/ui/dialogs.h"
#include "platform/wayland/clipboard_holder.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_window_system.h"

namespace quorvels::wayland {

// What FindWindow returns for a window that another process holds.
inline constexpr WindowHandle kOtherProcessWindow = 0x7FFF0001;

class WaylandDesktop : public Desktop {
 public:
  WaylandDesktop(Connection& connection, WaylandWindowSystem& windows)
      : connection_(connection), windows_(windows) {}

  WindowHandle FindWindow(std::string_view title) override;
  void BringWindowToTop(WindowHandle /*window*/) override {}
  void SetForegroundWindow(WindowHandle /*window*/) override {}
  bool IsWindow(WindowHandle window) override { return windows_.IsLive(window); }
  bool GetClientRect(WindowHandle window, PixelRect& rect) override;
  WindowHandle SetParent(WindowHandle /*child*/, WindowHandle /*new_parent*/) override { return 0; }
  bool GetWindowPlacement(WindowHandle /*window*/, PixelRect& /*normal*/) override { return false; }
  void EnableWindow(WindowHandle /*window*/, bool /*enable*/) override {}
  // The saver's surfaces are on the overlay layer already.
  void SetTopmost(WindowHandle /*window*/) override {}

  // The idle daemon that started us is the compositor's; nothing of it is ours to switch.
  void SystemParametersInfo(SystemParameter /*parameter*/, int32_t /*value*/) override {}
  int32_t ShowCursor(bool show) override;
  int32_t PlatformId() override { return kPlatformIdNt; }
  RegistryRead ReadUserRegistryValue(std::string_view key, std::string_view value,
                                     std::size_t buffer_size) override;
  std::optional<int32_t> VerifyScreenSavePwd(WindowHandle /*owner*/) override {
    return std::nullopt;
  }
  std::optional<int32_t> PwdChangePassword(std::string_view provider_key,
                                           WindowHandle owner) override;

  bool ClipboardHasBitmap() override { return clipboard_.HasBitmap(); }
  void EmptyClipboard() override { clipboard_.Empty(); }
  void SetClipboardImage(const Image& image) override { clipboard_.SetImage(image); }

  // The first output, in device pixels.
  ScreenInfo Screen() override;
  int32_t GetSystemMetrics(SystemMetric metric) override;
  ColorRef GetSysColor(SystemColor color) override;

 private:
  Connection& connection_;
  WaylandWindowSystem& windows_;
  ClipboardHolder clipboard_;
  int32_t cursor_count_ = 0;
};

// Boxes as lines on stderr: the saver asks no questions, and the dialog that does runs on Qt.
class StderrDialogs : public Dialogs {
 public:
  int32_t MessageBox(std::string_view text, std::string_view title, int32_t style) override;
  std::string InputBox(std::string_view /*prompt*/, std::string_view /*title*/) override {
    return {};
  }
  double TextWidthTwips(std::string_view text) override;
};

}  // namespace quorvels::wayland
