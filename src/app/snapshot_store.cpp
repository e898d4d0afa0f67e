#include "app/snapshot_store.h"

#include "store/file_store.h"
#include "store/store_root.h"

namespace quorvels {

std::unique_ptr<SettingsStore> OpenSnapshotStore() {
  return std::make_unique<FileStore>(DefaultStoreRoot());
}

}  // namespace quorvels
