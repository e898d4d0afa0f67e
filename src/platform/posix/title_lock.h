#pragma once
// Windows of other processes, found by title, where the window system cannot list them (a
// Wayland client sees no other client's windows): a window with a title holds an exclusive
// flock on a file named after the title in the user's lock folder, and a look-up tries the
// lock. The kernel drops the lock when its process ends, however it ends, so a crashed saver
// never blocks the next one; a window that closes removes its file.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quorvels::posix {

// The lock file for a title under `folder`: the title with letter case ignored, every
// character but letters and digits made '-', so that titles that the look-up takes as the same
// share a file.
std::filesystem::path TitleLockPath(const std::filesystem::path& folder, std::string_view title);

// $XDG_RUNTIME_DIR when it is set to an absolute path; nullopt otherwise.
std::optional<std::filesystem::path> RuntimeFolder();

// The user's own folder quorvels-UID under `base`, made with mode 0700 when missing. Others
// may write in `base` (/tmp), so what is there is used only when it is a folder (not a link)
// of this user's with mode 0700; nullopt otherwise, with `error` saying what is wrong.
std::optional<std::filesystem::path> PrivateFolder(const std::filesystem::path& base,
                                                   std::string& error);

// Where the title locks go: the runtime folder, or without one the private folder under $TMPDIR
// (an absolute path) or /tmp. An instance rule must not be skipped: nullopt, with `error` set,
// when neither is usable.
std::optional<std::filesystem::path> LockFolder(std::string& error);

// Held while the window with the title lives.
class TitleLock {
 public:
  TitleLock() = default;
  // Takes the title's lock; holds nothing when another process holds it or the file cannot be
  // made.
  TitleLock(const std::filesystem::path& folder, std::string_view title);
  // Removes the file while still holding its lock, then lets the lock go.
  ~TitleLock();
  TitleLock(TitleLock&& other) noexcept;
  TitleLock& operator=(TitleLock&& other) noexcept;
  TitleLock(const TitleLock&) = delete;
  TitleLock& operator=(const TitleLock&) = delete;

  bool held() const { return fd_ >= 0; }
  // Leaves a short note in the lock file for whoever finds the lock held (the holder's pid);
  // false when it cannot be written.
  bool Note(std::string_view text);

 private:
  void Release();

  int fd_ = -1;
  std::filesystem::path path_;
};

// Whether another process holds the title's lock.
bool TitleHeldElsewhere(const std::filesystem::path& folder, std::string_view title);

// The holder's note, while another process holds the lock; nullopt when none holds it.
std::optional<std::string> TitleLockNote(const std::filesystem::path& folder,
                                         std::string_view title);

// Blocks until no process holds the title's lock.
void WaitForTitleRelease(const std::filesystem::path& folder, std::string_view title);

}  // namespace quorvels::posix
