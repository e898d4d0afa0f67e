#pragma once
#include <memory>

#include "platform/store/settings_store.h"

namespace quorvels {

// The settings store a snapshot draws with: the user's own file store. Throws StoreError
// when no home folder is known.
std::unique_ptr<SettingsStore> OpenSnapshotStore();

}  // namespace quorvels
