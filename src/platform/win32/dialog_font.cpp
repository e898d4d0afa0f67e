/*
 * Makes the font once, at the screen's DPI or 96 without a screen context, with a stock font as
 * fallback.
 */
#include "platform/win32/dialog_font.h"

namespace quorvels::win32 {
namespace {

constexpr int kPointSize = 8;
constexpr int kPointsPerInch = 72;

}  // namespace

DialogFont::DialogFont() {
  int dpi = 96;
  {
    const WindowDc screen(nullptr);
    if (screen.get() != nullptr) dpi = GetDeviceCaps(screen.get(), LOGPIXELSY);
  }
  // A negative height measures the characters without internal leading: 8 * 96 / 72 rounds to 11,
  // giving -11.
  font_.Reset(CreateFontW(-MulDiv(kPointSize, dpi, kPointsPerInch), 0, 0, 0, FW_NORMAL, FALSE,
                          FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                          DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"MS Shell Dlg"));
  if (!font_) font_.Reset(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
}

}  // namespace quorvels::win32
