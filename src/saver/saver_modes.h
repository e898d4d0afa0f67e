#pragma once
#include "settings/app.h"

namespace quorvels {

// /s: loads the full-screen saver window quorvelsSvr.
void LoadSaverWindow(App& app);
// /p N: draws the live preview into the host's window N until the host destroys it.
void ShowPreview(App& app);
// /a N: the screen-saver password change owned by window N.
void ChangePassword(App& app);

}  // namespace quorvels
