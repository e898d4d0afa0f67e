/*
 * Chooses the mode to start from a two-character key of the argument text. The dialog and saver
 * modes first look for windows of other instances by title, so that a second one does not start
 * beside them.
 */
#include "startup/main_dispatch.h"

#include "config/config_mode.h"
#include "saver/saver_modes.h"
#include "settings/window_titles.h"

namespace quorvels {
namespace {

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Brings another instance's dialog forward; false when there is none.
bool RaiseOpenDialog(Desktop& desktop) {
  const WindowHandle dialog = desktop.FindWindow(kConfigureTitle);
  if (dialog == 0) return false;
  desktop.BringWindowToTop(dialog);
  desktop.SetForegroundWindow(dialog);
  return true;
}

}  // namespace

StartModes ProgramModes() {
  return {LoadConfigDialog, ShowPreview, ChangePassword, LoadSaverWindow};
}

// "/config" gives "/C" and an empty text gives "/C" too, while "-s" gives "-S", which matches no
// mode.
std::string ModeKey(std::string_view argument_text) {
  if (argument_text.empty()) argument_text = "/c";
  std::string key(argument_text.substr(0, 2));
  for (char& c : key) c = AsciiUpper(c);
  return key;
}

void Main(App& app) { Main(app, ProgramModes()); }

void Main(App& app, const StartModes& modes) {
  const std::string key = ModeKey(app.argument_text);
  Desktop& desktop = app.platform.desktop;
  if (key == "/C") {
    if (!RaiseOpenDialog(desktop)) modes.load_config_dialog(app);
  } else if (key == "/P") {
    modes.show_preview(app);
  } else if (key == "/A") {
    modes.change_password(app);
  } else if (key == "/S") {
    // An open settings dialog comes forward in place of the saver; a saver already running makes
    // this start end silently.
    if (RaiseOpenDialog(desktop)) return;
    if (desktop.FindWindow(kSaverTitle) != 0) return;
    modes.load_saver_window(app);
  }
  // Any other switch: nothing starts.
}

}  // namespace quorvels
