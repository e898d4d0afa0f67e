#include "platform/posix/title_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace quorvels::posix {
namespace {

int OpenLockFile(const std::filesystem::path& path) {
  return open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

}  // namespace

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

TitleLock::TitleLock(const std::filesystem::path& folder, std::string_view title) {
  const int fd = OpenLockFile(TitleLockPath(folder, title));
  if (fd < 0) return;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return;
  }
  fd_ = fd;
}

TitleLock::~TitleLock() {
  if (fd_ >= 0) close(fd_);  // the lock goes with the descriptor; the file stays for the next
}

TitleLock::TitleLock(TitleLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

TitleLock& TitleLock::operator=(TitleLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

bool TitleLock::Note(std::string_view text) {
  if (fd_ < 0 || ftruncate(fd_, 0) != 0) return false;
  return pwrite(fd_, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
}

std::optional<std::string> TitleLockNote(const std::filesystem::path& folder,
                                         std::string_view title) {
  const int fd = open(TitleLockPath(folder, title).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> note;
  if (flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    std::array<char, 64> buffer{};
    const ssize_t got = pread(fd, buffer.data(), buffer.size(), 0);
    note = std::string(buffer.data(), got > 0 ? static_cast<std::size_t>(got) : 0);
  }
  close(fd);
  return note;
}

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
