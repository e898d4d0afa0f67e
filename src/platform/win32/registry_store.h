#pragma once
// The settings store on Windows: the registry key the platform's per-user settings routines
// use, HKEY_CURRENT_USER\Software\VB and VBA Program Settings\<application>\<section>, with
// one REG_SZ value per name. Settings an earlier installation wrote there are read as they are.
//
// A backend store implements the one header platform/store/settings_store.h, an interface with no
// dependencies of its own, as the backends implement the ui layer's interfaces; only the
// program's main() constructs it.
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/store/settings_store.h"

namespace quorvels::win32 {

inline constexpr std::string_view kProgramSettingsKey = "Software\\VB and VBA Program Settings";

class RegistryStore : public SettingsStore {
 public:
  // Values live under HKEY_CURRENT_USER\<base_key>\<application>\<section>; tests pass a
  // private base key.
  explicit RegistryStore(std::string base_key = std::string(kProgramSettingsKey))
      : base_key_(std::move(base_key)) {}

  std::string ReadSetting(std::string_view application, std::string_view section,
                          std::string_view name, std::string_view default_text) override;
  void WriteSetting(std::string_view application, std::string_view section, std::string_view name,
                    std::string_view text) override;
  void RemoveSetting(std::string_view application, std::string_view section,
                     std::string_view name) override;
  // Checks every change first (a name or text that is not UTF-8, a NUL in a name, a name longer
  // than the registry's 16383 characters refuse the whole batch), then makes only the writes
  // and removals that change the section. The registry has no transactions here: should the
  // system refuse a write midway, the key is given back exactly the values it held, in their
  // order, and the error is thrown.
  void ApplyChanges(std::string_view application, std::string_view section,
                    std::span<const SettingChange> changes) override;
  // A snapshot of the key's REG_SZ values in the registry's own order; a value of another
  // type, or one gone since the count was taken, is an index that cannot be read.
  std::unique_ptr<ValueEnumeration> OpenForEnumeration(std::string_view application,
                                                       std::string_view section) override;

  // <base_key>\<application>\<section>; throws StoreError for an empty part, one holding a
  // backslash, or text that is not UTF-8.
  std::wstring KeyPath(std::string_view application, std::string_view section) const;

 private:
  std::string base_key_;
};

}  // namespace quorvels::win32
