/*
 * Answers the program's questions about its desktop, from the live windows and the connection
 * where they know and with fixed values elsewhere. Window lookup, client rectangles and cursor
 * hiding go through windows_, while the screen's size and refresh rate come from the first
 * described output. StderrDialogs takes the place of message boxes: it prints the text and picks
 * the answer itself.
 */
#include "platform/wayland/wayland_desktop.h"

#include <cstdio>
#include <string>

#include "platform/posix/no_saver_password.h"
#include "platform/posix/title_lock.h"

namespace quorvels::wayland {
namespace {

// 96 dots per inch, the size the dialog's measures assume.
constexpr double kTwipsPerPixel = 15.0;
constexpr int32_t kCaptionHeight = 18;
constexpr int32_t kVScrollWidth = 16;
// An average character of the 8-point dialog font at 96 dots per inch.
constexpr double kAverageCharTwips = 90.0;

}  // namespace

WindowHandle WaylandDesktop::FindWindow(std::string_view title) {
  // Windows of this process come first. A title held by another process has no handle here, so one
  // fixed value stands for it, and 0 means that nobody has the title.
  if (const WindowHandle ours = windows_.FindByTitle(title)) return ours;
  if (posix::TitleHeldElsewhere(windows_.lock_folder(), title)) return kOtherProcessWindow;
  return 0;
}

bool WaylandDesktop::GetClientRect(WindowHandle window, PixelRect& rect) {
  if (!windows_.IsLive(window)) return false;
  rect = windows_.ClientRect(window);
  return true;
}

int32_t WaylandDesktop::ShowCursor(bool show) {
  // Calls are counted, so hides and shows must balance: from 0, two hides give -2, and one show
  // then gives -1, which still hides the cursor.
  cursor_count_ += show ? 1 : -1;
  windows_.SetCursorHidden(cursor_count_ < 0);
  return cursor_count_;
}

RegistryRead WaylandDesktop::ReadUserRegistryValue(std::string_view /*key*/,
                                                   std::string_view /*value*/,
                                                   std::size_t /*buffer_size*/) {
  // The arguments are ignored and each read reports a missing value, so a caller needs a default
  // of its own.
  RegistryRead read;
  read.result = kRegistryValueNotFound;
  return read;
}

std::optional<int32_t> WaylandDesktop::PwdChangePassword(std::string_view /*provider_key*/,
                                                         WindowHandle /*owner*/) {
  return posix::ReportNoSaverPassword();
}

ScreenInfo WaylandDesktop::Screen() {
  ScreenInfo info;
  info.twips_per_pixel_x = kTwipsPerPixel;
  info.twips_per_pixel_y = kTwipsPerPixel;
  const std::vector<Output*> outputs = connection_.Outputs();
  // With no output described yet, the size and rate stay as ScreenInfo sets them; only the twips
  // are filled in.
  if (outputs.empty()) return info;
  const Output& first = *outputs.front();
  const PixelSize picture = connection_.PictureSize(first);
  info.width_px = picture.width;
  info.height_px = picture.height;
  // The rate is told in thousandths of a hertz: 59940 gives 59.94. A rate of 0 is no usable
  // figure, so the default takes its place.
  info.refresh_hz = first.refresh_mhz > 0 ? first.refresh_mhz / 1000.0 : kDefaultRefreshHz;
  return info;
}

int32_t WaylandDesktop::GetSystemMetrics(SystemMetric metric) {
  switch (metric) {
    case SystemMetric::kCaptionHeight:
      return kCaptionHeight;
    case SystemMetric::kVScrollWidth:
      return kVScrollWidth;
  }
  return 0;
}

// The classic scheme's colours.
ColorRef WaylandDesktop::GetSysColor(SystemColor color) {
  switch (color) {
    case SystemColor::kWindowBackground:
    case SystemColor::kHighlightText:
    case SystemColor::kButtonHighlight:
      return PackColorRef(255, 255, 255);
    case SystemColor::kWindowText:
      return PackColorRef(0, 0, 0);
    case SystemColor::kHighlight:
      return PackColorRef(0, 0, 128);
    case SystemColor::kButtonFace:
      return PackColorRef(192, 192, 192);
    case SystemColor::kButtonShadow:
      return PackColorRef(128, 128, 128);
  }
  return 0;
}

int32_t StderrDialogs::MessageBox(std::string_view text, std::string_view title, int32_t style) {
  // A string_view need not end in a null byte, so each text is printed by its length, which the
  // format takes as an int.
  std::fprintf(stderr, "quorvels: %.*s: %.*s\n", static_cast<int>(title.size()), title.data(),
               static_cast<int>(text.size()), text.data());
  // Nobody answers: a question gets its cautious answer.
  return style == kMsgBoxQuestionYesNo ? kMsgBoxAnswerNo : kMsgBoxAnswerOk;
}

double StderrDialogs::TextWidthTwips(std::string_view text) {
  // An estimate by bytes: "Speed" gives 5 x 90 = 450 twips, or 30 pixels at 15 twips each. A
  // letter that takes two bytes in UTF-8 counts twice.
  return static_cast<double>(text.size()) * kAverageCharTwips;
}

}  // namespace quorvels::wayland
