#pragma once
// Named text values kept per user under an application and a section. Names compare without
// regard to letter case. Every operation may throw StoreError when the backing cannot be read
// or written; the message names the file (or key) and the reason.
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvels {

class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One value read back by index, as the scheme catalog enumerates the section.
struct EnumeratedValue {
  std::string name;
  std::string data;
  std::size_t byte_count = 0;  // bytes of data plus one terminating zero
};

// A snapshot of one section taken when it was opened, in the order in which the values were
// first created.
class ValueEnumeration {
 public:
  virtual ~ValueEnumeration() = default;
  virtual int Count() const = 0;
  virtual std::size_t LongestName() const = 0;  // characters, without terminator
  virtual std::size_t LongestData() const = 0;  // bytes, terminating zero counted
  // False when index j cannot be read (the catalog skips it).
  virtual bool Value(int j, EnumeratedValue& out) const = 0;
};

// One change of a batch: the value's new text, or its removal.
struct SettingChange {
  std::string name;
  std::optional<std::string> text;  // nullopt removes the value
};

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual std::string ReadSetting(std::string_view application, std::string_view section,
                                  std::string_view name, std::string_view default_text) = 0;
  virtual void WriteSetting(std::string_view application, std::string_view section,
                            std::string_view name, std::string_view text) = 0;
  virtual void RemoveSetting(std::string_view application, std::string_view section,
                             std::string_view name) = 0;

  // Applies several writes and removals to one section as one change, for what one user action
  // stores (the dialog's OK, a scheme saved or deleted together with the built-in schemes).
  // Every store keeps this contract:
  // - All or nothing. Either every change takes effect, or StoreError is thrown and the
  //   section holds exactly what it held before (values, their order, and anything else the
  //   backing keeps). A change the store would refuse on its own (a value too long, say)
  //   refuses the whole batch before anything is written.
  // - Same result as the single calls. The outcome, the order of enumeration included, is what
  //   WriteSetting and RemoveSetting called for each change in turn would give: a write of a
  //   stored name keeps its place and spelling, a new name goes last, a later change of a name
  //   overrides an earlier one (a write then a removal leaves nothing), and removing a missing
  //   name does nothing.
  // - Concurrency as for one write: a writer in another process at the same time loses
  //   nothing. Readers see the section before or after the batch, never a part of it, where
  //   the backing can replace the section whole or write it in a transaction (the file store
  //   always does).
  // - An empty batch, or one that changes nothing, writes nothing and creates no store.
  // A backing without transactions must still give all or nothing for the outcome: check
  // every change first, keep the old values, and put them back, in reverse order, if a change
  // fails midway (a reader may then see the batch in progress).
  virtual void ApplyChanges(std::string_view application, std::string_view section,
                            std::span<const SettingChange> changes) = 0;

  // Null when nothing is stored for the pair (the section does not exist).
  virtual std::unique_ptr<ValueEnumeration> OpenForEnumeration(std::string_view application,
                                                               std::string_view section) = 0;
};

// A store whose every change is a batch: one value written or removed is a batch of one.
class BatchOnlyStore : public SettingsStore {
 public:
  void WriteSetting(std::string_view application, std::string_view section, std::string_view name,
                    std::string_view text) final {
    const SettingChange change{std::string(name), std::string(text)};
    ApplyChanges(application, section, std::span(&change, 1));
  }
  void RemoveSetting(std::string_view application, std::string_view section,
                     std::string_view name) final {
    const SettingChange change{std::string(name), std::nullopt};
    ApplyChanges(application, section, std::span(&change, 1));
  }
};

}  // namespace quorvels
