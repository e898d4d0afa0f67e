#pragma once
// A named group of controls, as an etched frame with a heading shows them. It shows nothing
// itself (the form draws the frame and a label the heading); a backend with widgets of its
// own makes it a container, so that assistive tools read each control with its group's name.
// Its rectangle (in the form's twips, as every control's) holds all its members; it is placed
// before they are shown and stays there, since a backend places them inside it.
#include <string>

#include "platform/ui/control.h"

namespace quorvels {

class ControlGroup : public Control {
 public:
  void SetCaption(std::string caption);
  const std::string& Caption() const { return caption_; }

 private:
  std::string caption_;
};

}  // namespace quorvels
