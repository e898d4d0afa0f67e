/*
 * Marks a window title as in use across processes by an flock on a file named after the title.
 * LockFolder picks the folder, a TitleLock holds the lock until Release or destruction, and the
 * free functions open the same file, without creating it, to probe, read the note or wait. The
 * lock, not the file's existence, says that a title is held: the kernel drops it when the holder
 * dies, and a leftover file counts as free. Processes must use the same folder to see each other.
 */
#include "platform/posix/title_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace quorvels::posix {
namespace {

// A link in the file's place makes the open fail. Close-on-exec matters for the lock too: a
// started program that inherited the descriptor would keep the title held.
int OpenLockFile(const std::filesystem::path& path) {
  return open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

// Whether the open file is still the one the path names.
bool StillAt(int fd, const std::filesystem::path& path) {
  struct stat open_file {};
  struct stat named {};
  // Device and inode together identify a file; lstat makes a link now at the path count as a
  // different one.
  return fstat(fd, &open_file) == 0 && lstat(path.c_str(), &named) == 0 &&
         open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
}

std::string OctalMode(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

}  // namespace

// Keeps ASCII letters (lower-cased) and digits and turns every other byte into a dash, so no slash
// gets into the file name: "My App 2" gives quorvels-window-my-app-2.lock. Titles that differ only
// in case or punctuation share a lock.
std::filesystem::path TitleLockPath(const std::filesystem::path& folder, std::string_view title) {
  std::string name = "quorvels-window-";
  for (const char c : title) {
    const auto u = static_cast<unsigned char>(c);
    name += std::isalnum(u) != 0 && u < 128 ? static_cast<char>(std::tolower(u)) : '-';
  }
  return folder / (name + ".lock");
}

std::optional<std::filesystem::path> RuntimeFolder() {
  const char* folder = std::getenv("XDG_RUNTIME_DIR");
  if (folder == nullptr || folder[0] != '/') return std::nullopt;
  return std::filesystem::path(folder);
}

std::optional<std::filesystem::path> PrivateFolder(const std::filesystem::path& base,
                                                   std::string& error) {
  const uid_t user = geteuid();
  const std::filesystem::path folder = base / ("quorvels-" + std::to_string(user));
  const std::string refused = "the lock folder " + folder.string();
  const std::string remedy = "; remove it, or set XDG_RUNTIME_DIR";
  // Making it first and looking afterwards leaves no gap between check and creation. A folder that
  // already existed is not repaired, only accepted or refused below.
  if (mkdir(folder.c_str(), 0700) == 0) {
    // The umask may have taken more than the group's and others' bits.
    chmod(folder.c_str(), 0700);
  } else if (errno != EEXIST) {
    error = "cannot make " + refused + ": " + std::strerror(errno);
    return std::nullopt;
  }
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0) {
    error = "cannot read " + refused + ": " + std::strerror(errno);
    return std::nullopt;
  }
  if (!S_ISDIR(info.st_mode)) {
    error = refused + " is " + (S_ISLNK(info.st_mode) ? "a link" : "not a folder") + remedy;
  } else if (info.st_uid != user) {
    error = refused + " belongs to another user (uid " + std::to_string(info.st_uid) + ")" + remedy;
  } else if ((info.st_mode & 07777) != 0700) {
    error = refused + " has mode " + OctalMode(info.st_mode) + ", not 0700" + remedy;
  } else {
    return folder;
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> LockFolder(std::string& error) {
  if (auto runtime = RuntimeFolder()) return runtime;
  const char* temporary = std::getenv("TMPDIR");
  const std::filesystem::path base =
      temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp";
  return PrivateFolder(base, error);
}

TitleLock::TitleLock(const std::filesystem::path& folder, std::string_view title) {
  const std::filesystem::path path = TitleLockPath(folder, title);
  // Example: we open inode 5, its holder unlinks it and closes, and our flock on inode 5 succeeds
  // while the path names nothing or a new inode 6. The next round opens or makes the current file.
  for (;;) {
    const int fd = OpenLockFile(path);
    if (fd < 0) return;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      close(fd);
      return;
    }
    // A holder removes its file before it lets go: a lock won on a removed file is nobody's,
    // and the file the path names now is the one to lock.
    if (StillAt(fd, path)) {
      fd_ = fd;
      path_ = path;
      return;
    }
    close(fd);
  }
}

void TitleLock::Release() {
  if (fd_ < 0) return;
  // Only while held: then nobody else holds or awaits this file, and the next one makes anew.
  if (StillAt(fd_, path_)) unlink(path_.c_str());
  // Last, because closing drops the lock: an unlink after it could remove a file that another
  // process has just locked.
  close(fd_);
  fd_ = -1;
  path_.clear();
}

TitleLock::~TitleLock() { Release(); }

TitleLock::TitleLock(TitleLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

TitleLock& TitleLock::operator=(TitleLock&& other) noexcept {
  if (this != &other) {
    // Lets go of our own title before taking over the other's; without the self check, a self-move
    // would release the lock it should keep.
    Release();
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

bool TitleLock::Note(std::string_view text) {
  // Emptied first, so that a shorter text leaves no tail of a longer one; a reader may see an
  // empty note in between.
  if (fd_ < 0 || ftruncate(fd_, 0) != 0) return false;
  return pwrite(fd_, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
}

std::optional<std::string> TitleLockNote(const std::filesystem::path& folder,
                                         std::string_view title) {
  const int fd = open(TitleLockPath(folder, title).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> note;
  // Only a holder's exclusive lock blocks this shared one, so a note left by a dead holder is not
  // returned.
  if (flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    // Longer notes are cut to 64 bytes. A failed read gives an empty note, which still says that
    // the title is held.
    std::array<char, 64> buffer{};
    const ssize_t got = pread(fd, buffer.data(), buffer.size(), 0);
    note = std::string(buffer.data(), got > 0 ? static_cast<std::size_t>(got) : 0);
  }
  close(fd);
  return note;
}

// Sleeps in flock until the holder lets go, then drops its own shared lock at once: it reserves
// nothing, and another process may have the title by the time this returns.
void WaitForTitleRelease(const std::filesystem::path& folder, std::string_view title) {
  const int fd = open(TitleLockPath(folder, title).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return;
  while (flock(fd, LOCK_SH) != 0 && errno == EINTR) {
  }
  close(fd);
}

bool TitleHeldElsewhere(const std::filesystem::path& folder, std::string_view title) {
  const int fd = open(TitleLockPath(folder, title).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;  // never made: no such window
  // A shared probe: two look-ups at once do not see each other as a window.
  const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(fd);
  return held;
}

}  // namespace quorvels::posix
