#pragma once
#include "settings/app.h"

namespace quorvels {

// /c: loads the configuration dialog quorvelsCfg.
void LoadConfigDialog(App& app);

}  // namespace quorvels
