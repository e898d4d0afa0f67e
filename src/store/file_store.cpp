/*
 * Keeps each section as a text file that is parsed anew for every operation. All paths come from
 * FilePath, which refuses names that would not stay a single path component. Reads parse the file
 * as it stands, while writes and removals pass a change to Update, which applies it under a lock.
 * Nothing is cached between calls, so changes by other processes show at the next read.
 */
#include "store/file_store.h"

#include <optional>
#include <utility>
#include <vector>

#include "base/quoted_text.h"
#include "store/posix_files.h"
#include "store/snapshot_enumeration.h"
#include "store/store_text.h"

namespace quorvels {
namespace {

void CheckPathPart(std::string_view part, std::string_view what) {
  // The explicit length 2 keeps the NUL in the search set; a plain literal would end at it and
  // look for the slash only.
  if (part.empty() || part == "." || part == ".." ||
      part.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) {
    throw StoreError("settings store: unusable " + std::string(what) + " name \"" +
                     std::string(part) + "\"");
  }
}

StoreText ReadText(const std::filesystem::path& path) {
  const std::optional<std::string> bytes = ReadFileIfPresent(path);
  // A missing file reads as a fresh text, so a first read falls back to the caller's default.
  return bytes ? StoreText::Parse(*bytes) : StoreText::Fresh();
}

std::filesystem::path LockPath(const std::filesystem::path& path) {
  // The lock needs a file of its own: the settings file is replaced on each change, and a lock on
  // it would stay with the old one.
  return std::filesystem::path(path.string() + ".lock");
}

// Locks, re-reads and, when the change alters anything, replaces the file.
template <typename Change>
void Update(const std::filesystem::path& path, Change change) {
  // The folder must exist before the lock file can be created in it.
  CreateFolders(path.parent_path());
  ExclusiveFileLock lock(LockPath(path));
  RemoveStaleTemporaries(path);
  // Read only once the lock is held; a text read earlier could lack another writer's change and
  // would then overwrite it.
  StoreText text = ReadText(path);
  // A change that returns false leaves the settings file untouched.
  if (change(text)) ReplaceFileAtomically(path, text.Serialise());
}

}  // namespace

std::filesystem::path FileStore::FilePath(std::string_view application,
                                          std::string_view section) const {
  CheckPathPart(application, "application");
  CheckPathPart(section, "section");
  return root_ / std::string(application) / (std::string(section) + ".ini");
}

std::string FileStore::ReadSetting(std::string_view application, std::string_view section,
                                   std::string_view name, std::string_view default_text) {
  const StoreText text = ReadText(FilePath(application, section));
  const StoreValue* value = text.Find(name);
  return value ? value->text : std::string(default_text);
}

void FileStore::WriteSetting(std::string_view application, std::string_view section,
                             std::string_view name, std::string_view text) {
  const std::filesystem::path path = FilePath(application, section);
  // Checked before Update, so a refused value creates no folder and no lock file. The limit
  // applies to the encoded line, name included.
  if (EncodeStoreLine(name, text).size() > kMaxStoreLineBytes) {
    throw StoreError(path.string() + ": cannot write " + QuotedForLine(name.substr(0, 40)) +
                     ": value too long");
  }
  Update(path, [&](StoreText& stored) { return stored.Set(name, text); });
}

void FileStore::RemoveSetting(std::string_view application, std::string_view section,
                              std::string_view name) {
  const std::filesystem::path path = FilePath(application, section);
  // Removing from a store that does not exist changes nothing and creates nothing.
  if (!ReadFileIfPresent(path)) return;
  Update(path, [&](StoreText& stored) { return stored.Remove(name); });
}

std::unique_ptr<ValueEnumeration> FileStore::OpenForEnumeration(std::string_view application,
                                                                std::string_view section) {
  std::vector<EnumeratedValue> values;
  for (auto& value : ReadText(FilePath(application, section)).Values()) {
    // Taken before the text is moved away in the next statement; "Sampler" counts 8.
    const std::size_t byte_count = value.text.size() + 1;
    values.push_back({std::move(value.name), std::move(value.text), byte_count});
  }
  if (values.empty()) return nullptr;
  return std::make_unique<SnapshotEnumeration>(std::move(values));
}

}  // namespace quorvels
