#include "config/config_mode.h"

namespace quorvels {

void LoadConfigDialog(App&) {}  // placeholder, replaced by the dialog

}  // namespace quorvels
