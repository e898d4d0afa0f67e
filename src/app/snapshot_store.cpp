#include "app/snapshot_store.h"

#include "store/memory_store.h"

namespace quorvels {

// The per-user file store is not in the tree yet; until it is, snapshots use the defaults.
std::unique_ptr<SettingsStore> OpenSnapshotStore() { return std::make_unique<MemoryStore>(); }

}  // namespace quorvels
