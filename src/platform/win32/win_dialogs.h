#pragma once
// Message boxes, the input box and text measurement in the dialogs' font.
#include "platform/ui/dialogs.h"
#include "platform/win32/win_api.h"

namespace quorvels::win32 {

class WinDialogs : public Dialogs {
 public:
  explicit WinDialogs(HFONT dialog_font) : font_(dialog_font) {}

  int32_t MessageBox(std::string_view text, std::string_view title, int32_t style) override;
  std::string InputBox(std::string_view prompt, std::string_view title) override;
  double TextWidthTwips(std::string_view text) override;

 private:
  HFONT font_;
};

}  // namespace quorvels::win32
