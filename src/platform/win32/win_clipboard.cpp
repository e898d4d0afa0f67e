#include "platform/win32/win_clipboard.h"

#include "platform/win32/present.h"
#include "platform/win32/win_handles.h"

namespace quorvels::win32 {

bool WinClipboard::HasBitmap() const { return IsClipboardFormatAvailable(CF_BITMAP) != FALSE; }

void WinClipboard::Empty() {
  const OpenedClipboard clipboard(owner_);
  if (clipboard.ok()) EmptyClipboard();
}

void WinClipboard::SetImage(const Image& image) {
  if (image.width() <= 0 || image.height() <= 0) return;
  // A bitmap of the screen's own format, filled from the image's pixels as a top-down DIB.
  const WindowDc screen(nullptr);
  if (screen.get() == nullptr) return;
  OwnedBitmap bitmap(CreateCompatibleBitmap(screen.get(), image.width(), image.height()));
  if (!bitmap) return;
  const BITMAPINFO info = TopDownDib(image.width(), image.height());
  if (SetDIBits(screen.get(), bitmap.get(), 0, static_cast<UINT>(image.height()), image.Row(0),
                &info, DIB_RGB_COLORS) == 0) {
    return;
  }
  const OpenedClipboard clipboard(owner_);
  if (!clipboard.ok()) return;
  // Only a bitmap already there was emptied before: other contents stay beside the picture.
  if (SetClipboardData(CF_BITMAP, bitmap.get()) != nullptr) bitmap.release();  // the system's now
}

}  // namespace quorvels::win32
