/*
 * Opens the file store at the default root; the caller owns it.
 */
#include "app/snapshot_store.h"

#include "platform/posix/file_store.h"
#include "platform/posix/store_root.h"

namespace quorvels {

std::unique_ptr<SettingsStore> OpenSnapshotStore() {
  return std::make_unique<FileStore>(DefaultStoreRoot());
}

}  // namespace quorvels
