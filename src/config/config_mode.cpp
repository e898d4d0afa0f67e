/*
 * Passes the quorvelsCfg type and the App to the form loader.
 */
#include "config/config_mode.h"

#include "config/quorvels_cfg.h"

namespace quorvels {

void LoadConfigDialog(App& app) { app.forms.Load<quorvelsCfg>(app); }

}  // namespace quorvels
