#pragma once
// A settings store held in memory, for tests: the same rules as the file store (names compared
// without regard to letter case, enumeration in the order values were first created).
#include <string>
#include <vector>

#include "store/same_name.h"
#include "store/settings_store.h"

namespace quorvels {

class MemoryStore : public SettingsStore {
 public:
  struct Entry {
    std::string application;
    std::string section;
    std::string name;
    std::string text;
  };

  std::string ReadSetting(std::string_view application, std::string_view section,
                          std::string_view name, std::string_view default_text) override;
  void WriteSetting(std::string_view application, std::string_view section, std::string_view name,
                    std::string_view text) override;
  void RemoveSetting(std::string_view application, std::string_view section,
                     std::string_view name) override;
  std::unique_ptr<ValueEnumeration> OpenForEnumeration(std::string_view application,
                                                       std::string_view section) override;

  // Every value, in creation order.
  const std::vector<Entry>& Entries() const { return entries_; }
  // Reads, writes and removals, in order, as "read Name", "write Name=text", "remove Name".
  const std::vector<std::string>& Log() const { return log_; }
  void ClearLog() { log_.clear(); }

 private:
  Entry* Find(std::string_view application, std::string_view section, std::string_view name);

  std::vector<Entry> entries_;
  std::vector<std::string> log_;
};

}  // namespace quorvels
