#pragma once
// A settings store held in memory, for tests: the same rules as the file store (names compared
// without regard to letter case, enumeration in the order values were first created, a value
// whose file line would pass the line limit refused). It can be told to fail every write, as a
// full disk or a read-only folder would.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/same_name.h"
#include "platform/store/settings_store.h"

namespace quorvels {

class MemoryStore : public BatchOnlyStore {
 public:
  struct Entry {
    std::string application;
    std::string section;
    std::string name;
    std::string text;
  };

  std::string ReadSetting(std::string_view application, std::string_view section,
                          std::string_view name, std::string_view default_text) override;
  void ApplyChanges(std::string_view application, std::string_view section,
                    std::span<const SettingChange> changes) override;
  std::unique_ptr<ValueEnumeration> OpenForEnumeration(std::string_view application,
                                                       std::string_view section) override;

  // Every value, in creation order.
  const std::vector<Entry>& Entries() const { return entries_; }
  // Reads, writes and removals, in order, as "read Name", "write Name=text", "remove Name"; a
  // batch is "apply N" followed by its N changes; a refused change is "failed" and its entry.
  const std::vector<std::string>& Log() const { return log_; }
  void ClearLog() { log_.clear(); }

  // From now on every write, removal and batch throws StoreError with this message and
  // changes nothing; nullopt makes them work again.
  void FailWrites(std::optional<std::string> message) { write_failure_ = std::move(message); }

 private:
  static std::string Describe(const SettingChange& change);
  void Apply(std::string_view application, std::string_view section, const SettingChange& change);

  std::vector<Entry> entries_;
  std::vector<std::string> log_;
  std::optional<std::string> write_failure_;
};

}  // namespace quorvels
