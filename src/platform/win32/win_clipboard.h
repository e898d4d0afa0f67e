#pragma once
// The clipboard as the saver uses it: whether it holds a bitmap, emptying it, and placing a
// picture on it as a bitmap (CF_BITMAP) beside what else it holds.
#include "platform/raster/image.h"
#include "platform/win32/win_api.h"

namespace quorvels::win32 {

class WinClipboard {
 public:
  // The owner is a window of ours: the clipboard is opened for it.
  explicit WinClipboard(HWND owner) : owner_(owner) {}

  bool HasBitmap() const;
  void Empty();
  void SetImage(const Image& image);

 private:
  HWND owner_;
};

}  // namespace quorvels::win32
