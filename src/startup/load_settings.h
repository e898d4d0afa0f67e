#pragma once
#include "startup/settings.h"
#include "store/settings_store.h"

namespace quorvels {

// Reads the eleven settings from the store, repairs malformed or out-of-range texts (writing
// the repair back) and publishes the values with their derived ones. Store errors pass through.
void LoadSettings(Settings& settings, SettingsStore& store);

}  // namespace quorvels
