/*
 * Maps an application and a section to one text file, and reads or rewrites that file whole; the
 * store object itself holds no settings between calls. A read parses whatever file is there now
 * and falls back to StoreText::Fresh() when there is none. A write goes through ApplyChanges,
 * which does the checks that need no lock, and then Update, which locks, re-reads, edits and
 * replaces. That order matters, since a decision based on bytes read before the lock could undo
 * another writer's work.
 */
#include "platform/posix/file_store.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "base/quoted_text.h"
#include "platform/posix/posix_files.h"
#include "platform/store/snapshot_enumeration.h"
#include "platform/store/store_text.h"

namespace quorvels {
namespace {

void CheckPathPart(std::string_view part, std::string_view what) {
  // The explicit length 2 keeps the NUL in the search set; as a plain C string the literal would
  // end after the slash.
  if (part.empty() || part == "." || part == ".." ||
      part.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) {
    throw StoreError("settings store: unusable " + std::string(what) + " name \"" +
                     std::string(part) + "\"");
  }
}

StoreText ReadText(const std::filesystem::path& path) {
  const std::optional<std::string> bytes = ReadFileIfPresent(path);
  return bytes ? StoreText::Parse(*bytes) : StoreText::Fresh();
}

std::filesystem::path LockPath(const std::filesystem::path& path) {
  return std::filesystem::path(path.string() + ".lock");
}

// Refuses, before anything is written, a value whose line could not be read back.
void CheckLineLengths(const std::filesystem::path& path, std::span<const SettingChange> changes) {
  for (const SettingChange& change : changes) {
    // A removal has no text and so no line to measure. The limit applies to the encoded line, name
    // included, not to the bare value.
    if (change.text && EncodeStoreLine(change.name, *change.text).size() > kMaxStoreLineBytes) {
      throw StoreError(path.string() + ": cannot write " +
                       QuotedForLine(change.name.substr(0, 40)) + ": value too long");
    }
  }
}

// Under the lock of the file that is finally rewritten: re-reads it, applies the changes in
// order and, when they alter anything, replaces it in one rename.
void Update(const std::filesystem::path& path, std::chrono::milliseconds lock_wait,
            const FolderSync& sync_folder, std::span<const SettingChange> changes) {
  // The folder has to exist before the lock file can be created in it.
  CreateFolders(path.parent_path());
  const std::filesystem::path target = FinalTarget(path);
  ExclusiveFileLock lock(LockPath(target), lock_wait);
  RemoveStaleTemporaries(target);
  // Read only once the lock is held: changes that another writer made during the wait are then
  // kept, not overwritten.
  const std::optional<std::string> old_bytes = ReadFileIfPresent(target);
  StoreText text = old_bytes ? StoreText::Parse(*old_bytes) : StoreText::Fresh();
  bool changed = false;
  for (const SettingChange& change : changes) {
    // The |= does not short-circuit, so later changes are still applied after one has set the
    // flag.
    changed |= change.text ? text.Set(change.name, *change.text) : text.Remove(change.name);
  }
  // A value written and removed again in one batch changes nothing, and creates no file.
  if (!changed || (!old_bytes && text.Values().empty())) return;
  const std::string new_bytes = text.Serialise();
  // Changes can cancel out, as when a value goes from 1 to 2 and back to 1 in one batch; equal
  // bytes then spare the rewrite.
  if (!old_bytes || new_bytes != *old_bytes) ReplaceFileAtomically(target, new_bytes, sync_folder);
}

}  // namespace

std::filesystem::path FileStore::FilePath(std::string_view application,
                                          std::string_view section) const {
  CheckPathPart(application, "application");
  CheckPathPart(section, "section");
  // Appending the suffix as text keeps dots in a section name: "a.b" gives "a.b.ini". As neither
  // part can hold a slash, the joins cannot discard root_.
  return root_ / std::string(application) / (std::string(section) + ".ini");
}

std::string FileStore::ReadSetting(std::string_view application, std::string_view section,
                                   std::string_view name, std::string_view default_text) {
  const StoreText text = ReadText(FilePath(application, section));
  const StoreValue* value = text.Find(name);
  // The default stands in only for a name that is not found; a value stored as empty text comes
  // back empty.
  return value ? value->text : std::string(default_text);
}

void FileStore::ApplyChanges(std::string_view application, std::string_view section,
                             std::span<const SettingChange> changes) {
  // Built before the test for an empty batch, so an unusable name throws even when there is
  // nothing to change.
  const std::filesystem::path path = FilePath(application, section);
  if (changes.empty()) return;
  CheckLineLengths(path, changes);
  const bool writes = std::any_of(changes.begin(), changes.end(),
                                  [](const SettingChange& change) { return change.text; });
  // Removing from a store that does not exist changes nothing and creates nothing.
  if (!writes && !ReadFileIfPresent(path)) return;
  Update(path, lock_wait_, sync_folder_, changes);
}

std::unique_ptr<ValueEnumeration> FileStore::OpenForEnumeration(std::string_view application,
                                                                std::string_view section) {
  std::vector<EnumeratedValue> values;
  for (auto& value : ReadText(FilePath(application, section)).Values()) {
    // One more than the text's length, so "blue" counts 5 and an empty value 1. Taken before the
    // move below, which leaves the text unspecified.
    const std::size_t byte_count = value.text.size() + 1;
    values.push_back({std::move(value.name), std::move(value.text), byte_count});
  }
  // Callers must expect null: it means that there are no values, whether or not the file exists.
  if (values.empty()) return nullptr;
  return std::make_unique<SnapshotEnumeration>(std::move(values));
}

}  // namespace quorvels
