#pragma once
// The font of the program's dialogs: the system's dialog face at 8 points, at the display's
// DPI. Controls show their text in it and text widths are measured in it.
#include "platform/win32/win_handles.h"

namespace quorvels::win32 {

class DialogFont {
 public:
  DialogFont();
  HFONT get() const { return font_.get(); }

 private:
  OwnedFont font_;
};

}  // namespace quorvels::win32
