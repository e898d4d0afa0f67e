#include "saver/saver_modes.h"

namespace quorvels {

// placeholders, replaced by the saver modes
void LoadSaverWindow(App&) {}
void ShowPreview(App&) {}
void ChangePassword(App&) {}

}  // namespace quorvels
