/*
 * Stores placement, enabled state and accessible name, each before running the observer, which
 * therefore reads finished values.
 */
#include "platform/ui/control.h"

namespace quorvels {

void Control::Move(double left, double top, double width, double height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  FitToContent();
  Changed();
}

void Control::SetEnabled(bool enabled) {
  // Setting the same state again does not run the observer.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Changed();
}

void Control::SetAccessibleName(std::string name) {
  accessible_name_ = std::move(name);
  Changed();
}

}  // namespace quorvels
