#pragma once
// The settings store on Linux: one text file per application and section,
// <root>/<application>/<section>.ini, where root is $XDG_CONFIG_HOME or ~/.config.
// Reads take no lock (the file is only ever replaced whole); each write locks
// <section>.ini.lock, re-reads the file, applies its one change and replaces the file
// atomically, so concurrent writers in several processes lose nothing.
#include <filesystem>
#include <string>
#include <string_view>

#include "store/settings_store.h"

namespace quorvels {

class FileStore : public SettingsStore {
 public:
  explicit FileStore(std::filesystem::path root) : root_(std::move(root)) {}

  std::string ReadSetting(std::string_view application, std::string_view section,
                          std::string_view name, std::string_view default_text) override;
  void WriteSetting(std::string_view application, std::string_view section, std::string_view name,
                    std::string_view text) override;
  void RemoveSetting(std::string_view application, std::string_view section,
                     std::string_view name) override;
  std::unique_ptr<ValueEnumeration> OpenForEnumeration(std::string_view application,
                                                       std::string_view section) override;

  // <root>/<application>/<section>.ini; throws StoreError for a part that is empty, "." or
  // "..", or holds a slash or a NUL.
  std::filesystem::path FilePath(std::string_view application, std::string_view section) const;

 private:
  std::filesystem::path root_;
};

}  // namespace quorvels
