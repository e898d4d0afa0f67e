#pragma once
// A label: a caption with colours, an optional single border and an alignment. An auto-sized
// label takes the width of its caption in the dialog's font.
#include <functional>
#include <string>

#include "platform/raster/color.h"
#include "platform/ui/control.h"
#include "platform/ui/dialogs.h"

namespace quorvels {

enum class Alignment { kLeft, kRight, kCenter };

// What a label tells of another control, for assistive tools to relate the two: the value it
// holds (a bar's number box) or the range it may take (a bar's range box).
enum class LabelShows { kCaption, kValueOf, kRangeOf };

class Label : public Control {
 public:
  explicit Label(Dialogs& dialogs) : dialogs_(dialogs) {}

  void SetCaption(std::string caption);
  const std::string& Caption() const { return caption_; }

  void SetForeColor(ColorRef color);
  ColorRef ForeColor() const { return fore_color_; }
  void SetBackColor(ColorRef color);
  ColorRef BackColor() const { return back_color_; }

  void SetBorder(bool single) {
    border_ = single;
    Changed();
  }
  bool Border() const { return border_; }
  void SetAlignment(Alignment alignment) {
    alignment_ = alignment;
    Changed();
  }
  Alignment GetAlignment() const { return alignment_; }

  // From now on the width follows the caption (also at once).
  void SetAutoSize(bool auto_size);
  bool AutoSize() const { return auto_size_; }

  // The control whose value or range the caption tells; kCaption (and null) for none.
  void SetShows(LabelShows what, const Control* of) {
    shows_ = what;
    shows_of_ = of;
    Changed();
  }
  LabelShows Shows() const { return shows_; }
  const Control* ShowsOf() const { return shows_of_; }

  void OnClick(std::function<void()> handler) { on_click_ = std::move(handler); }
  // A click by the user.
  void Click();

 protected:
  void FitToContent() override;

 private:
  Dialogs& dialogs_;
  std::string caption_;
  ColorRef fore_color_ = 0;
  ColorRef back_color_ = 0;
  bool border_ = false;
  Alignment alignment_ = Alignment::kLeft;
  bool auto_size_ = false;
  LabelShows shows_ = LabelShows::kCaption;
  const Control* shows_of_ = nullptr;
  std::function<void()> on_click_;
};

}  // namespace quorvels
