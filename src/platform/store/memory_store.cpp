/*
 * Keeps the entries of all applications and sections in one flat vector and picks out a section by
 * comparing names on each pass. Writes and removals come in through ApplyChanges, which checks the
 * whole batch before Apply edits the vector entry by entry. Reads scan that same vector, and an
 * enumeration gets its own copy of the matching entries.
 */
#include "platform/store/memory_store.h"

#include <algorithm>

#include "platform/store/snapshot_enumeration.h"
#include "platform/store/store_text.h"

namespace quorvels {
namespace {

bool InSection(const MemoryStore::Entry& e, std::string_view application,
               std::string_view section) {
  return SameName(e.application, application) && SameName(e.section, section);
}

}  // namespace

std::string MemoryStore::Describe(const SettingChange& change) {
  return change.text ? "write " + change.name + "=" + *change.text : "remove " + change.name;
}

std::string MemoryStore::ReadSetting(std::string_view application, std::string_view section,
                                     std::string_view name, std::string_view default_text) {
  // Logged before the search, so a read that falls back to the default shows up too.
  log_.push_back("read " + std::string(name));
  for (const auto& e : entries_) {
    if (InSection(e, application, section) && SameName(e.name, name)) return e.text;
  }
  return std::string(default_text);
}

void MemoryStore::ApplyChanges(std::string_view application, std::string_view section,
                               std::span<const SettingChange> changes) {
  // Everything is checked before anything changes, so a refusal leaves the store as it was.
  for (const SettingChange& change : changes) {
    // The limit applies to the escaped line, name and "=" included, so a line feed in the text
    // counts as two bytes. A removal is never too long.
    const bool too_long =
        change.text && EncodeStoreLine(change.name, *change.text).size() > kMaxStoreLineBytes;
    if (write_failure_ || too_long) {
      log_.push_back("failed " + Describe(change));
      throw StoreError(write_failure_ ? *write_failure_
                                      : "memory store: cannot write \"" +
                                            change.name.substr(0, 40) + "\": value too long");
    }
  }
  // A batch of one gets no "apply" entry, so WriteSetting logs just its "write" line.
  if (changes.size() > 1) log_.push_back("apply " + std::to_string(changes.size()));
  for (const SettingChange& change : changes) {
    log_.push_back(Describe(change));
    Apply(application, section, change);
  }
}

void MemoryStore::Apply(std::string_view application, std::string_view section,
                        const SettingChange& change) {
  const auto same = [&](const Entry& e) {
    return InSection(e, application, section) && SameName(e.name, change.name);
  };
  if (!change.text) {
    std::erase_if(entries_, same);
    return;
  }
  const auto found = std::find_if(entries_.begin(), entries_.end(), same);
  if (found != entries_.end()) {
    found->text = *change.text;  // keeps its place and the spelling it was created with
    return;
  }
  // Reached only when no entry matched, which keeps each name unique within its section and puts
  // new names last.
  entries_.push_back({std::string(application), std::string(section), change.name, *change.text});
}

std::unique_ptr<ValueEnumeration> MemoryStore::OpenForEnumeration(std::string_view application,
                                                                  std::string_view section) {
  std::vector<EnumeratedValue> values;
  for (const auto& e : entries_) {
    if (InSection(e, application, section)) {
      // One more for the terminating zero: "abc" counts 4.
      values.push_back({e.name, e.text, e.text.size() + 1});
    }
  }
  if (values.empty()) return nullptr;
  return std::make_unique<SnapshotEnumeration>(std::move(values));
}

}  // namespace quorvels
