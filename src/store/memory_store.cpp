/*
 * Keeps the values in one vector whose order is the order of creation, and finds them by linear
 * search on application, section and name. Reads, writes and removals also append a line to a log;
 * opening an enumeration does not.
 */
#include "store/memory_store.h"

#include <algorithm>

#include "store/snapshot_enumeration.h"

namespace quorvels {

// The pointer leads into entries_, so it holds only until an entry is added or erased.
MemoryStore::Entry* MemoryStore::Find(std::string_view application, std::string_view section,
                                      std::string_view name) {
  for (auto& e : entries_) {
    if (SameName(e.application, application) && SameName(e.section, section) &&
        SameName(e.name, name)) {
      return &e;
    }
  }
  return nullptr;
}

std::string MemoryStore::ReadSetting(std::string_view application, std::string_view section,
                                     std::string_view name, std::string_view default_text) {
  // Logged before the search, so a read that falls back to the default appears too.
  log_.push_back("read " + std::string(name));
  const Entry* e = Find(application, section, name);
  return e ? e->text : std::string(default_text);
}

void MemoryStore::WriteSetting(std::string_view application, std::string_view section,
                               std::string_view name, std::string_view text) {
  // The log has the caller's spelling: writing "speed" over an entry "Speed" logs "write speed=9".
  log_.push_back("write " + std::string(name) + "=" + std::string(text));
  if (Entry* e = Find(application, section, name)) {
    e->text = std::string(text);  // keeps its place and the spelling it was created with
    return;
  }
  // A value removed and written again goes to the end, as a newly created one.
  entries_.push_back(
      {std::string(application), std::string(section), std::string(name), std::string(text)});
}

void MemoryStore::RemoveSetting(std::string_view application, std::string_view section,
                                std::string_view name) {
  log_.push_back("remove " + std::string(name));
  std::erase_if(entries_, [&](const Entry& e) {
    return SameName(e.application, application) && SameName(e.section, section) &&
           SameName(e.name, name);
  });
}

std::unique_ptr<ValueEnumeration> MemoryStore::OpenForEnumeration(std::string_view application,
                                                                  std::string_view section) {
  std::vector<EnumeratedValue> values;
  for (const auto& e : entries_) {
    if (SameName(e.application, application) && SameName(e.section, section)) {
      // Copies, so later writes to the store do not alter an open enumeration.
      values.push_back({e.name, e.text, e.text.size() + 1});
    }
  }
  if (values.empty()) return nullptr;
  return std::make_unique<SnapshotEnumeration>(std::move(values));
}

}  // namespace quorvels
