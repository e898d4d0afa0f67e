#pragma once
// The settings store on Linux: one text file per application and section,
// <root>/<application>/<section>.ini, where root is $XDG_CONFIG_HOME or ~/.config.
// Reads take no lock (the file is only ever replaced whole); each write locks
// <section>.ini.lock, re-reads the file, applies its changes and replaces the file
// atomically, so concurrent writers in several processes lose nothing.
//
// A file that is a symbolic link is written through the link: the link's final target is
// rewritten (its temporary file and its lock file sit beside it), and the link stays a link.
// The lock goes with the file that is rewritten, so every writer of that file agrees on it
// however it reaches the file (through the link, through another link, or directly).
#include <chrono>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "platform/posix/posix_files.h"
#include "platform/store/settings_store.h"

namespace quorvels {

class FileStore : public BatchOnlyStore {
 public:
  // How long a write waits for another process to release the lock before it gives up.
  static constexpr std::chrono::milliseconds kLockWait{10000};

  explicit FileStore(std::filesystem::path root, std::chrono::milliseconds lock_wait = kLockWait,
                     FolderSync sync_folder = SyncFolder)
      : root_(std::move(root)), lock_wait_(lock_wait), sync_folder_(std::move(sync_folder)) {}

  std::string ReadSetting(std::string_view application, std::string_view section,
                          std::string_view name, std::string_view default_text) override;
  // One lock, one re-read, one temporary file and one rename for the whole batch.
  void ApplyChanges(std::string_view application, std::string_view section,
                    std::span<const SettingChange> changes) override;
  std::unique_ptr<ValueEnumeration> OpenForEnumeration(std::string_view application,
                                                       std::string_view section) override;

  // <root>/<application>/<section>.ini; throws StoreError for a part that is empty, "." or
  // "..", or holds a slash or a NUL.
  std::filesystem::path FilePath(std::string_view application, std::string_view section) const;

 private:
  std::filesystem::path root_;
  std::chrono::milliseconds lock_wait_;
  FolderSync sync_folder_;
};

}  // namespace quorvels
