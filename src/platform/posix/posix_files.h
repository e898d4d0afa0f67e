#pragma once
// The few file operations the settings file needs, with errors reported as StoreError naming
// the path and the system's reason.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quorvels {

// "<path>: <what>: <reason>", the text of every store error.
[[noreturn]] void ThrowStoreError(const std::filesystem::path& path, std::string_view what,
                                  int error_number);

// The whole regular file, or nullopt when it does not exist. Anything else that keeps it from
// being read (no permission, a folder in its place, a path through a regular file) throws.
std::optional<std::string> ReadFileIfPresent(const std::filesystem::path& path);

// Creates the folder and its missing parents (mode 0700, as for per-user configuration).
void CreateFolders(const std::filesystem::path& folder);

// The file a path finally names: a symbolic link is followed, link after link, to its last
// target (a relative target counts from the link's folder). A dangling link gives the target
// it names, which a write then creates. A path that is no link gives itself.
std::filesystem::path FinalTarget(const std::filesystem::path& path);

// An exclusive advisory lock on a lock file, held until destruction. The lock file is never
// removed: removing it would let two writers lock different files. While another process holds
// the lock it is tried again with short sleeps; after `wait` a StoreError names the lock file
// and says that another process holds it.
class ExclusiveFileLock {
 public:
  ExclusiveFileLock(const std::filesystem::path& lock_path, std::chrono::milliseconds wait);
  ~ExclusiveFileLock();
  ExclusiveFileLock(const ExclusiveFileLock&) = delete;
  ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;

 private:
  int fd_ = -1;
};

// Replaces the file with the bytes so that a crash leaves either the old or the new file:
// a temporary file in the same folder is written, synced and renamed over it, and the folder
// is synced. The temporary file is removed on failure and the old file stays as it was.
// Keeps the old file's permission bits; a new file gets 0600.
void ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Removes temporary files that a writer killed mid-write left next to the file. Call only
// under the lock, when no other writer can own one.
void RemoveStaleTemporaries(const std::filesystem::path& path);

}  // namespace quorvels
