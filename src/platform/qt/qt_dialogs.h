#pragma once
#include "platform/ui/desktop.h"
#include "platform/ui/dialogs.h"

namespace quorvels::qt {

// Message and input boxes of the toolkit; text widths in the application font.
class QtDialogs : public Dialogs {
 public:
  explicit QtDialogs(Desktop& desktop) : desktop_(desktop) {}
  int32_t MessageBox(std::string_view text, std::string_view title, int32_t style) override;
  std::string InputBox(std::string_view prompt, std::string_view title) override;
  double TextWidthTwips(std::string_view text) override;

 private:
  Desktop& desktop_;
};

}  // namespace quorvels::qt
