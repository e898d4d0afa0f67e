#pragma once
// A vertical scroll bar. Min is shown at the top and Max at the bottom, and either may be the
// larger, so a bar whose Min exceeds its Max grows when moved up. The value always lies
// between the two ends: code that sets a value outside them, or an end that would leave the
// value outside, gets std::out_of_range and nothing changes. So the value never moves
// silently, and the change handler runs exactly when the value changes.
#include <cstdint>
#include <functional>

#include "platform/ui/control.h"

namespace quorvels {

enum class ScrollAction { kLineUp, kLineDown, kPageUp, kPageDown, kTop, kBottom };

class VScrollBar : public Control {
 public:
  int16_t Min() const { return min_; }
  int16_t Max() const { return max_; }
  int16_t Value() const { return value_; }
  int16_t SmallChange() const { return small_change_; }
  int16_t LargeChange() const { return large_change_; }
  // The smaller and the larger of Min and Max.
  int16_t LowerEnd() const;
  int16_t UpperEnd() const;

  void SetMin(int16_t min);
  void SetMax(int16_t max);
  // Both ends at once, for a range that shares no value with the present one.
  void SetRange(int16_t min, int16_t max);
  // Runs the change handler when the value differs from the present one.
  void SetValue(int16_t value);
  void SetSmallChange(int16_t step);
  void SetLargeChange(int16_t step);

  // The ends the window shows beside the bar, for assistive tools, where they are not its
  // own (a range caption renewed only by changes); its own ends until set.
  void SetShownRange(int16_t lower, int16_t upper);
  int16_t ShownLower() const { return shown_range_ ? shown_lower_ : LowerEnd(); }
  int16_t ShownUpper() const { return shown_range_ ? shown_upper_ : UpperEnd(); }

  void OnChange(std::function<void()> handler) { on_change_ = std::move(handler); }
  void OnGotFocus(std::function<void()> handler) { on_got_focus_ = std::move(handler); }
  void OnLostFocus(std::function<void()> handler) { on_lost_focus_ = std::move(handler); }
  void OnKeyPress(std::function<void(int16_t)> handler) { on_key_press_ = std::move(handler); }

  // The user's arrows, track clicks and keys: the value moves toward Min (up) or Max (down)
  // and stops at the end.
  void Scroll(ScrollAction action);
  // The user drags the thumb to a value; it stops at the ends.
  void Track(int32_t value);

  void GotFocus() override;
  void LostFocus() override;
  // Up, Down, Page Up, Page Down, Home and End scroll.
  void KeyDown(int16_t key_code, int16_t shift) override;
  void KeyPress(int16_t ascii) override;

 private:
  bool Inside(int32_t value, int16_t min, int16_t max) const;

  int16_t min_ = 0;
  int16_t max_ = 32767;
  int16_t value_ = 0;
  int16_t small_change_ = 1;
  int16_t large_change_ = 1;
  bool shown_range_ = false;
  int16_t shown_lower_ = 0;
  int16_t shown_upper_ = 0;
  std::function<void()> on_change_;
  std::function<void()> on_got_focus_;
  std::function<void()> on_lost_focus_;
  std::function<void(int16_t)> on_key_press_;
};

}  // namespace quorvels
