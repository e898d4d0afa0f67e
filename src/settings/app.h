#pragma once
// The process: its platform, its settings store, its loaded windows, the shared settings and
// the command line's argument text.
#include <iostream>
#include <ostream>
#include <string>

#include "platform/store/settings_store.h"
#include "platform/ui/forms.h"
#include "platform/ui/platform.h"
#include "settings/setting_overrides.h"
#include "settings/settings.h"

namespace quorvels {

struct App {
  App(Platform& platform_in, SettingsStore& store_in, std::string argument_text_in = {})
      : platform(platform_in), store(store_in), argument_text(std::move(argument_text_in)) {}

  Platform& platform;
  SettingsStore& store;
  std::string argument_text;  // after the program's name, from its first non-blank character
  Settings settings;
  // Settings from the command line, put over the stored ones each time they are loaded.
  SettingOverrides overrides;
  // How the command line named the preview's window, when a host word did ("-window-id
  // 0x12345" and "0x12345"); empty for /p, whose switch and number are in the argument text.
  std::string host_switch_text;
  std::string host_window_text;
  Forms forms;
  // Where notes that do not stop the program go (stderr); a test may point it elsewhere.
  std::ostream* err = &std::cerr;
};

}  // namespace quorvels
