#include "platform/qt/qt_desktop.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QStyle>

#include "base/same_name.h"
#include "platform/posix/no_saver_password.h"
#include "platform/qt/toolkit_units.h"

namespace quorvels::qt {
namespace {

constexpr double kTwipsPerInch = 1440.0;

ColorRef ColorRefFromQt(const QColor& color) {
  return PackColorRef(color.red(), color.green(), color.blue());
}

}  // namespace

WindowHandle QtDesktop::FindWindow(std::string_view title) {
  for (xcb_window_t window : x11_.ClientWindows()) {
    const auto handle = static_cast<WindowHandle>(window);
    if (windows_.IsGone(handle)) continue;  // destroyed by us, its X window not yet
    const std::optional<std::string> text = x11_.Title(window);
    if (!text) continue;
    if (SameName(*text, title)) return handle;
  }
  return 0;
}

void QtDesktop::BringWindowToTop(WindowHandle window) {
  if (windows_.IsOurs(window)) {
    windows_.Raise(window);
  } else if (window != 0) {
    x11_.Raise(Id(window));
  }
}

void QtDesktop::SetForegroundWindow(WindowHandle window) {
  if (window == 0 || windows_.IsGone(window)) return;
  x11_.Activate(Id(window));
}

bool QtDesktop::IsWindow(WindowHandle window) {
  if (window == 0 || windows_.IsGone(window)) return false;
  // One of ours: the server tells us when it goes (DestroyNotify, also when another client's
  // window takes it along), and the renderer, which asks at every step, hears it at its next
  // pump; a round trip per question would cost the server more than the drawing.
  if (windows_.IsOurs(window)) return true;
  // Asked of the server each time: another client may have destroyed it a moment ago.
  return x11_.Exists(Id(window));
}

bool QtDesktop::GetClientRect(WindowHandle window, PixelRect& rect) {
  if (window == 0 || windows_.IsGone(window)) return false;
  const std::optional<WindowGeometry> geometry = x11_.Geometry(Id(window));
  if (!geometry) return false;
  rect = {0, 0, geometry->width, geometry->height};
  return true;
}

WindowHandle QtDesktop::SetParent(WindowHandle child, WindowHandle new_parent) {
  if (windows_.IsOurs(child)) return windows_.SetParent(child, new_parent);
  if (child == 0 || windows_.IsGone(child)) return 0;
  const std::optional<xcb_window_t> previous = x11_.Parent(Id(child));
  const std::optional<WindowGeometry> geometry = x11_.Geometry(Id(child));
  if (!previous || !geometry) return 0;
  const xcb_window_t parent = new_parent == 0 ? x11_.Root() : Id(new_parent);
  if (!x11_.Reparent(Id(child), parent, static_cast<int16_t>(geometry->x),
                     static_cast<int16_t>(geometry->y))) {
    return 0;
  }
  return *previous == x11_.Root() ? 0 : static_cast<WindowHandle>(*previous);
}

bool QtDesktop::GetWindowPlacement(WindowHandle window, PixelRect& normal) {
  if (window == 0 || windows_.IsGone(window)) return false;
  const std::optional<WindowGeometry> geometry = x11_.Geometry(x11_.TopLevelAncestor(Id(window)));
  if (!geometry) return false;
  normal = {geometry->x, geometry->y, geometry->x + geometry->width,
            geometry->y + geometry->height};
  return true;
}

// X has no disabled state for another client's window; only our own can be disabled.
void QtDesktop::EnableWindow(WindowHandle /*window*/, bool /*enable*/) {}

void QtDesktop::SetTopmost(WindowHandle window) { BringWindowToTop(window); }

void QtDesktop::SystemParametersInfo(SystemParameter parameter, int32_t value) {
  // A screen saver running flag has no meaning on X; only the activation maps.
  if (parameter == SystemParameter::kSetScreenSaveActive) screen_saver_.SetActive(value != 0);
}

int32_t QtDesktop::ShowCursor(bool show) {
  cursor_count_ += show ? 1 : -1;
  windows_.SetCursorHidden(cursor_count_ < 0);
  return cursor_count_;
}

RegistryRead QtDesktop::ReadUserRegistryValue(std::string_view /*key*/, std::string_view /*value*/,
                                              std::size_t /*buffer_size*/) {
  RegistryRead read;
  read.result = kRegistryValueNotFound;
  return read;
}

std::optional<int32_t> QtDesktop::VerifyScreenSavePwd(WindowHandle /*owner*/) {
  return std::nullopt;
}

// There is no screen-saver password here to change: the routine tells the user who manages
// it and reports success, so the mode ends normally.
std::optional<int32_t> QtDesktop::PwdChangePassword(std::string_view /*provider_key*/,
                                                    WindowHandle /*owner*/) {
  return posix::ReportNoSaverPassword();
}

ScreenInfo QtDesktop::Screen() { return ToolkitScreen(); }

ScreenInfo ToolkitScreen() {
  ScreenInfo info;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return info;
  const qreal ratio = screen->devicePixelRatio();
  info.width_px = static_cast<int32_t>(screen->geometry().width() * ratio);
  info.height_px = static_cast<int32_t>(screen->geometry().height() * ratio);
  const qreal dpi_x = screen->logicalDotsPerInchX() * ratio;
  const qreal dpi_y = screen->logicalDotsPerInchY() * ratio;
  if (dpi_x > 0) info.twips_per_pixel_x = kTwipsPerInch / dpi_x;
  if (dpi_y > 0) info.twips_per_pixel_y = kTwipsPerInch / dpi_y;
  // The toolkit reads the rate from RandR; a display that tells none is taken at 60 Hz.
  info.refresh_hz = screen->refreshRate() > 0 ? screen->refreshRate() : kDefaultRefreshHz;
  return info;
}

int32_t QtDesktop::GetSystemMetrics(SystemMetric metric) {
  const QStyle* style = QApplication::style();
  switch (metric) {
    case SystemMetric::kCaptionHeight:
      return FromToolkit(style->pixelMetric(QStyle::PM_TitleBarHeight));
    case SystemMetric::kVScrollWidth:
      return FromToolkit(style->pixelMetric(QStyle::PM_ScrollBarExtent));
  }
  return 0;
}

ColorRef QtDesktop::GetSysColor(SystemColor color) {
  const QPalette palette = QApplication::palette();
  switch (color) {
    case SystemColor::kWindowBackground:
      return ColorRefFromQt(palette.color(QPalette::Base));
    case SystemColor::kWindowText:
      return ColorRefFromQt(palette.color(QPalette::WindowText));
    case SystemColor::kHighlight:
      return ColorRefFromQt(palette.color(QPalette::Highlight));
    case SystemColor::kHighlightText:
      return ColorRefFromQt(palette.color(QPalette::HighlightedText));
    case SystemColor::kButtonFace:
      return ColorRefFromQt(palette.color(QPalette::Button));
    case SystemColor::kButtonShadow:
      return ColorRefFromQt(palette.color(QPalette::Dark));
    case SystemColor::kButtonHighlight:
      return ColorRefFromQt(palette.color(QPalette::Light));
  }
  return 0;
}

}  // namespace quorvels::qt
