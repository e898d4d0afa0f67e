#pragma once
#include "platform/store/settings_store.h"
#include "settings/settings.h"

namespace quorvels {

// Reads the eleven settings from the store, repairs malformed or out-of-range texts (writing
// the repair back) and publishes the values with their derived ones. Store errors pass through.
void LoadSettings(Settings& settings, SettingsStore& store);

// Whether LoadSettings (or the dialog) has published values in this process: every load
// gives Speed 1 to 9, and only the zeroes of the process's start have 0.
inline bool SettingsLoaded(const Settings& settings) { return settings.Speed != 0; }

}  // namespace quorvels
