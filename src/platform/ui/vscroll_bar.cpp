/*
 * Keys and scroll actions are turned into a target value that is clamped to the ends, while a
 * value set directly is checked and refused. Both paths meet in SetValue, which stores, calls
 * Changed and then runs the change handler. The setters that can throw test their argument before
 * they store anything, so a throw leaves the bar as it was.
 */
#include "platform/ui/vscroll_bar.h"

#include <algorithm>
#include <stdexcept>

namespace quorvels {

int16_t VScrollBar::LowerEnd() const { return std::min(min_, max_); }

int16_t VScrollBar::UpperEnd() const { return std::max(min_, max_); }

// Takes the ends as arguments so that a setter can test a proposed range before storing it; they
// may come in either order.
bool VScrollBar::Inside(int32_t value, int16_t min, int16_t max) const {
  return value >= std::min(min, max) && value <= std::max(min, max);
}

void VScrollBar::SetMin(int16_t min) {
  if (!Inside(value_, min, max_)) throw std::out_of_range("scroll bar Min leaves out its value");
  min_ = min;
  Changed();
}

void VScrollBar::SetMax(int16_t max) {
  if (!Inside(value_, min_, max)) throw std::out_of_range("scroll bar Max leaves out its value");
  max_ = max;
  Changed();
}

void VScrollBar::SetRange(int16_t min, int16_t max) {
  if (!Inside(value_, min, max)) throw std::out_of_range("scroll bar range leaves out its value");
  min_ = min;
  max_ = max;
  Changed();
}

void VScrollBar::SetValue(int16_t value) {
  if (!Inside(value, min_, max_)) throw std::out_of_range("scroll bar value outside its range");
  // A repeated value stops here, so a change handler that sets the same value again does not call
  // itself endlessly.
  if (value == value_) return;
  value_ = value;
  Changed();
  if (on_change_) on_change_();
}

void VScrollBar::SetShownRange(int16_t lower, int16_t upper) {
  shown_range_ = true;
  shown_lower_ = std::min(lower, upper);
  shown_upper_ = std::max(lower, upper);
  Changed();
}

void VScrollBar::SetSmallChange(int16_t step) {
  if (step < 1) throw std::out_of_range("scroll bar step below 1");
  small_change_ = step;
  Changed();
}

void VScrollBar::SetLargeChange(int16_t step) {
  if (step < 1) throw std::out_of_range("scroll bar step below 1");
  large_change_ = step;
  Changed();
}

void VScrollBar::Track(int32_t value) {
  // Clamped while still 32 bits wide: 32767 + 1 becomes 32767, where narrowing first would wrap it
  // to -32768.
  SetValue(static_cast<int16_t>(std::clamp<int32_t>(value, LowerEnd(), UpperEnd())));
}

// With Min 10, Max 0, value 8 and a small change of 3, `up` is 1: line up asks for 11 and stops at
// 10, line down from 8 gives 5.
void VScrollBar::Scroll(ScrollAction action) {
  // Up moves toward Min, whichever end that is.
  const int32_t up = min_ >= max_ ? 1 : -1;
  switch (action) {
    case ScrollAction::kLineUp:
      Track(value_ + up * small_change_);
      break;
    case ScrollAction::kLineDown:
      Track(value_ - up * small_change_);
      break;
    case ScrollAction::kPageUp:
      Track(value_ + up * large_change_);
      break;
    case ScrollAction::kPageDown:
      Track(value_ - up * large_change_);
      break;
    case ScrollAction::kTop:
      SetValue(min_);
      break;
    case ScrollAction::kBottom:
      SetValue(max_);
      break;
  }
}

void VScrollBar::GotFocus() {
  if (on_got_focus_) on_got_focus_();
}

void VScrollBar::LostFocus() {
  if (on_lost_focus_) on_lost_focus_();
}

void VScrollBar::KeyDown(int16_t key_code, int16_t /*shift*/) {
  switch (key_code) {
    case kVkUp:
      Scroll(ScrollAction::kLineUp);
      break;
    case kVkDown:
      Scroll(ScrollAction::kLineDown);
      break;
    case kVkPageUp:
      Scroll(ScrollAction::kPageUp);
      break;
    case kVkPageDown:
      Scroll(ScrollAction::kPageDown);
      break;
    case kVkHome:
      Scroll(ScrollAction::kTop);
      break;
    case kVkEnd:
      Scroll(ScrollAction::kBottom);
      break;
    default:
      break;
  }
}

void VScrollBar::KeyPress(int16_t ascii) {
  if (on_key_press_) on_key_press_(ascii);
}

}  // namespace quorvels
