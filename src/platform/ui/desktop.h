#pragma once
// What the program needs of the system beyond its own windows: windows of every process, the
// system state the saver switches, the password provider, the clipboard and the screen.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/raster/geometry.h"
#include "platform/raster/image.h"
#include "platform/ui/types.h"

namespace quorvels {

enum class SystemParameter : int32_t {
  kSetScreenSaveActive = 17,    // SPI_SETSCREENSAVEACTIVE
  kSetScreenSaverRunning = 97,  // SPI_SETSCREENSAVERRUNNING
};

// Which metric GetSystemMetrics reads.
enum class SystemMetric : int32_t {
  kCaptionHeight = 4,  // SM_CYCAPTION
  kVScrollWidth = 2,   // SM_CXVSCROLL
};

enum class SystemColor : int32_t {
  kWindowBackground = 5,  // COLOR_WINDOW
  kWindowText = 8,        // COLOR_WINDOWTEXT
  kHighlight = 13,        // COLOR_HIGHLIGHT
  kHighlightText = 14,    // COLOR_HIGHLIGHTTEXT
  kButtonFace = 15,       // COLOR_BTNFACE
  kButtonShadow = 16,     // COLOR_BTNSHADOW
  kButtonHighlight = 20,  // COLOR_BTNHIGHLIGHT
};

inline constexpr int32_t kPlatformIdNt = 2;

// A raw read of one registry value of the current user: the call's result code (0 is
// success), the value's bytes (at most the buffer size asked for) and its type.
struct RegistryRead {
  int32_t result = 1;
  std::vector<uint8_t> bytes;
  int32_t type = 0;
};
// The result of a read of a value that is not there (the system's "file not found"), which is
// all that a desktop without a registry ever reads.
inline constexpr int32_t kRegistryValueNotFound = 2;

// The display's rate where the system reports none.
inline constexpr double kDefaultRefreshHz = 60.0;

struct ScreenInfo {
  int32_t width_px = 0;
  int32_t height_px = 0;
  double twips_per_pixel_x = 15.0;
  double twips_per_pixel_y = 15.0;
  // How often the display shows a new picture; 0 when nothing limits it (no display), so
  // that every refresh shows on its own.
  double refresh_hz = 0;
};

class Desktop {
 public:
  virtual ~Desktop() = default;

  // Top-level windows of every process, found by title alone, letter case ignored; 0 if none.
  virtual WindowHandle FindWindow(std::string_view title) = 0;
  virtual void BringWindowToTop(WindowHandle window) = 0;
  virtual void SetForegroundWindow(WindowHandle window) = 0;
  virtual bool IsWindow(WindowHandle window) = 0;
  // False (and the rectangle untouched) when the window does not exist.
  virtual bool GetClientRect(WindowHandle window, PixelRect& rect) = 0;
  // Returns the previous parent, or 0 when the call fails.
  virtual WindowHandle SetParent(WindowHandle child, WindowHandle new_parent) = 0;
  // The window's normal (restored) rectangle in screen pixels; false when the query fails.
  virtual bool GetWindowPlacement(WindowHandle window, PixelRect& normal) = 0;
  virtual void EnableWindow(WindowHandle window, bool enable) = 0;
  virtual void SetTopmost(WindowHandle window) = 0;

  virtual void SystemParametersInfo(SystemParameter parameter, int32_t value) = 0;
  // Adds 1 (show) or subtracts 1 (hide) and returns the new display count.
  virtual int32_t ShowCursor(bool show) = 0;
  // The platform id of the version query; 0 when the query fails.
  virtual int32_t PlatformId() = 0;
  // "ScreenSaveUsePassword" and the like, under a key of the current user.
  virtual RegistryRead ReadUserRegistryValue(std::string_view key, std::string_view value,
                                             std::size_t buffer_size) = 0;

  // The password provider's routines, looked up when first called; nullopt when missing.
  virtual std::optional<int32_t> VerifyScreenSavePwd(WindowHandle owner) = 0;
  virtual std::optional<int32_t> PwdChangePassword(std::string_view provider_key,
                                                   WindowHandle owner) = 0;

  virtual bool ClipboardHasBitmap() = 0;
  virtual void EmptyClipboard() = 0;
  virtual void SetClipboardImage(const Image& image) = 0;

  virtual ScreenInfo Screen() = 0;
  virtual int32_t GetSystemMetrics(SystemMetric metric) = 0;
  virtual ColorRef GetSysColor(SystemColor color) = 0;
};

}  // namespace quorvels
