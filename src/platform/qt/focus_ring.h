#pragma once
// Controls that always show where the keyboard focus is: a dotted ring inside the control,
// drawn over the style's own look. The style alone shows none on the default button (its
// default look is its focused look), none on a scroll bar, and none before the first Tab.
#include <QPaintEvent>
#include <QWidget>

namespace quorvels::qt {

// Draws the ring on a control that has the focus.
void PaintFocusRing(QWidget& widget);

template <typename Widget>
class FocusRing : public Widget {
 public:
  using Widget::Widget;

 protected:
  void paintEvent(QPaintEvent* event) override {
    Widget::paintEvent(event);
    if (this->hasFocus()) PaintFocusRing(*this);
  }
};

}  // namespace quorvels::qt
