/*
 * Stores the group's heading, then runs the observer, even for equal text.
 */
#include "platform/ui/control_group.h"

namespace quorvels {

void ControlGroup::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  Changed();
}

}  // namespace quorvels
