#pragma once
// The saver's picture on the X clipboard.
#include "platform/raster/image.h"

namespace quorvels::qt {

class QtClipboard {
 public:
  bool HasBitmap();
  void Empty();
  void SetImage(const Image& image);
  // Keeps what we put on the clipboard pasteable after the program's windows are gone.
  void HandOffAtExit();
};

}  // namespace quorvels::qt
