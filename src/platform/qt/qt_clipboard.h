#pragma once
// The X clipboard for the desktop backend. While the program runs, Qt owns CLIPBOARD and serves
// the picture in every image format it knows. As the program ends, a clipboard manager (if one
// runs) is handed the contents by Qt's X11 platform; otherwise a background process of ours
// takes the selection over, so a picture copied in the saver stays pasteable after it exits.
#include <cstdint>
#include <vector>

#include "platform/raster/image.h"

namespace quorvels::qt {

class QtClipboard {
 public:
  // The clipboard offers an image, whoever owns it.
  bool HasBitmap();
  // Gives up the clipboard when we own it.
  void Empty();
  void SetImage(const Image& image);
  // Call before the QApplication goes away. Returns at once when there is nothing to keep or
  // a clipboard manager takes it; otherwise after the background holder owns the clipboard,
  // or after a short timeout.
  void HandOffAtExit();

 private:
  // The copy as PNG, made when it is copied, so that the exit need not wait for an encoder.
  std::vector<uint8_t> copied_png_;
};

}  // namespace quorvels::qt
