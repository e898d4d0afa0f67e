#pragma once
// The common part of the portable control models: placement in the container's twips, the
// enabled state, focus and key input as the form routes them, and the one hook through which
// a backend watches the model to mirror it onto a real widget.
#include <cstdint>
#include <functional>
#include <string>

namespace quorvels {

class ControlGroup;

class Control {
 public:
  Control() = default;
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // Position and size in the container's client twips.
  void Move(double left, double top, double width, double height);
  double Left() const { return left_; }
  double Top() const { return top_; }
  double Width() const { return width_; }
  double Height() const { return height_; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  // What an assistive tool (a screen reader) calls the control, where its caption or its
  // label does not say enough; empty leaves the name to the backend (the caption, the label).
  void SetAccessibleName(std::string name);
  const std::string& AccessibleName() const { return accessible_name_; }

  // The named group (a frame) the control belongs to, or null. Set before the control is
  // shown; the group outlives it.
  void SetGroup(ControlGroup* group) { group_ = group; }
  ControlGroup* Group() const { return group_; }

  // Runs after every change of a property of the model, after the model is consistent again
  // and before any handler of the change runs. Null for no observer.
  void SetObserver(std::function<void()> observer) { observer_ = std::move(observer); }

  // Input as the form routes it to the control that has the focus.
  virtual void GotFocus() {}
  virtual void LostFocus() {}
  virtual void KeyDown(int16_t /*key_code*/, int16_t /*shift*/) {}
  virtual void KeyPress(int16_t /*ascii*/) {}

 protected:
  void Changed() const {
    if (observer_) observer_();
  }
  // A model whose size follows its content adjusts it here; Move calls it before notifying.
  virtual void FitToContent() {}
  void SetWidthQuietly(double width) { width_ = width; }

 private:
  double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool enabled_ = true;
  std::string accessible_name_;
  ControlGroup* group_ = nullptr;
  std::function<void()> observer_;
};

// Windows virtual-key numbers the models react to.
inline constexpr int16_t kVkReturn = 13;
inline constexpr int16_t kVkEscape = 27;
inline constexpr int16_t kVkPageUp = 33;
inline constexpr int16_t kVkPageDown = 34;
inline constexpr int16_t kVkEnd = 35;
inline constexpr int16_t kVkHome = 36;
inline constexpr int16_t kVkUp = 38;
inline constexpr int16_t kVkDown = 40;

}  // namespace quorvels
