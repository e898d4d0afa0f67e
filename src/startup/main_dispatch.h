#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "settings/app.h"

namespace quorvels {

// The four modes Main can start. Tests put their own here to see which one starts.
struct StartModes {
  std::function<void(App&)> load_config_dialog;
  std::function<void(App&)> show_preview;
  std::function<void(App&)> change_password;
  std::function<void(App&)> load_saver_window;
};

// The dialog, the preview, the password change and the saver window of the program.
StartModes ProgramModes();

// The first two characters of the argument text (all of it when shorter), upper-cased; an
// empty argument text counts as "/c".
std::string ModeKey(std::string_view argument_text);

// Reads the switch from the argument text and starts the mode it names.
void Main(App& app);
void Main(App& app, const StartModes& modes);

}  // namespace quorvels
