#pragma once
// What the renderer uses of the process: the platform, the settings it draws with, the store
// they are loaded from and the command line's settings put over them; nothing of the forms.
#include "platform/store/settings_store.h"
#include "platform/ui/platform.h"
#include "settings/app.h"
#include "settings/setting_overrides.h"
#include "settings/settings.h"

namespace quorvels {

struct RenderContext {
  Platform& platform;
  SettingsStore& store;
  Settings& settings;
  const SettingOverrides& overrides;
};

inline RenderContext RenderContextOf(App& app) {
  return {app.platform, app.store, app.settings, app.overrides};
}

}  // namespace quorvels
