#pragma once
#include <QFont>

#include "platform/ui/desktop.h"
#include "platform/ui/dialogs.h"

namespace quorvels::qt {

// The font of the dialog's controls, in which text widths are measured: the toolkit's own face
// at 8 points, the size whose lines fit the controls' heights.
QFont DialogFont();

// Closes the message and input boxes that are open, as Esc would (No, Cancel, OK), so that
// their own event loops return and a terminated program does not wait for a click.
void CloseOpenBoxes();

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
