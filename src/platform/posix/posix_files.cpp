#include "platform/posix/posix_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>

#include "base/quoted_text.h"
#include "platform/store/settings_store.h"

namespace quorvels {
namespace {

constexpr std::string_view kTemporaryInfix = ".tmp.";
// As many links as the kernel follows in one path before it gives up with ELOOP.
constexpr int kMaxLinkHops = 40;
// Retries of a held lock start quick, since a write holds it for milliseconds, and back off.
constexpr std::chrono::milliseconds kFirstLockPause{1};
constexpr std::chrono::milliseconds kLongestLockPause{25};

std::string DurationText(std::chrono::milliseconds wait) {
  const auto ms = wait.count();
  if (ms % 1000 == 0) return std::to_string(ms / 1000) + " s";
  return std::to_string(ms) + " ms";
}

// Closes on every path out of a function.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closes now, so that a failing close (delayed write errors) can be reported.
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

void WriteAll(int fd, std::string_view bytes, const std::filesystem::path& path) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      ThrowStoreError(path, "cannot write", errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

void ThrowStoreError(const std::filesystem::path& path, std::string_view what, int error_number) {
  throw StoreError(QuotedForLine(path.string()) + ": " + std::string(what) + ": " +
                   std::strerror(error_number));
}

std::optional<std::string> ReadFileIfPresent(const std::filesystem::path& path) {
  // Non-blocking, so that a pipe put in the file's place cannot stall the program.
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) {
    if (errno == ENOENT) return std::nullopt;
    ThrowStoreError(path, "cannot read", errno);
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) ThrowStoreError(path, "cannot read", errno);
  if (S_ISDIR(info.st_mode)) ThrowStoreError(path, "cannot read", EISDIR);
  if (!S_ISREG(info.st_mode)) ThrowStoreError(path, "cannot read (not a regular file)", EINVAL);

  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      ThrowStoreError(path, "cannot read", errno);
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

void CreateFolders(const std::filesystem::path& folder) {
  std::filesystem::path partial;
  for (const auto& part : folder) {
    partial /= part;
    if (::mkdir(partial.c_str(), 0700) == 0 || errno == EEXIST) continue;
    ThrowStoreError(partial, "cannot create folder", errno);
  }
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) ThrowStoreError(folder, "cannot create folder", errno);
  if (!S_ISDIR(info.st_mode)) ThrowStoreError(folder, "cannot create folder", ENOTDIR);
}

std::filesystem::path FinalTarget(const std::filesystem::path& path) {
  std::filesystem::path current = path;
  for (int hops = 0; hops <= kMaxLinkHops; ++hops) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0) {
      if (errno == ENOENT) return current;
      ThrowStoreError(current, "cannot read", errno);
    }
    if (!S_ISLNK(info.st_mode)) return current;
    std::error_code error;
    const std::filesystem::path next = std::filesystem::read_symlink(current, error);
    if (error) ThrowStoreError(current, "cannot read link", error.value());
    // Joined as text, not normalised: the kernel resolves ".." after a linked folder correctly.
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  ThrowStoreError(path, "cannot follow link", ELOOP);
}

ExclusiveFileLock::ExclusiveFileLock(const std::filesystem::path& lock_path,
                                     std::chrono::milliseconds wait) {
  fd_ = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd_ < 0) ThrowStoreError(lock_path, "cannot open lock file", errno);
  // flock has no time limit of its own, so a held lock is polled; a stopped or hung holder
  // then costs a bounded wait, not the program.
  const auto deadline = std::chrono::steady_clock::now() + wait;
  std::chrono::milliseconds pause = kFirstLockPause;
  for (;;) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
    const int error_number = errno;
    if (error_number == EINTR) continue;
    const auto now = std::chrono::steady_clock::now();
    if (error_number != EWOULDBLOCK || now >= deadline) {
      ::close(fd_);
      fd_ = -1;
      if (error_number != EWOULDBLOCK) ThrowStoreError(lock_path, "cannot lock", error_number);
      throw StoreError(lock_path.string() + ": another process holds the lock (waited " +
                       DurationText(wait) + "); nothing was written");
    }
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, kLongestLockPause);
  }
}

ExclusiveFileLock::~ExclusiveFileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

void ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  const std::filesystem::path folder = path.parent_path();
  std::string temporary = path.string() + std::string(kTemporaryInfix) + "XXXXXX";
  Fd fd(::mkostemp(temporary.data(), O_CLOEXEC));
  if (fd.get() < 0) ThrowStoreError(path, "cannot create a temporary file", errno);

  try {
    struct stat old_info {};
    if (::stat(path.c_str(), &old_info) == 0 && S_ISREG(old_info.st_mode)) {
      ::fchmod(fd.get(), old_info.st_mode & 07777);  // best effort: 0600 is a safe fallback
    }
    WriteAll(fd.get(), bytes, path);
    if (::fsync(fd.get()) != 0) ThrowStoreError(path, "cannot write", errno);
    if (fd.Close() != 0) ThrowStoreError(path, "cannot write", errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
      ThrowStoreError(path, "cannot replace", errno);
    }
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }

  // Makes the rename itself durable.
  Fd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0 || ::fsync(dir.get()) != 0) {
    ThrowStoreError(folder, "cannot sync folder", errno);
  }
}

void RemoveStaleTemporaries(const std::filesystem::path& path) {
  const std::string prefix = path.filename().string() + std::string(kTemporaryInfix);
  std::error_code error;
  std::filesystem::directory_iterator it(path.parent_path(), error);
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
      std::error_code ignored;
      std::filesystem::remove(it->path(), ignored);  // best effort; a leftover does no harm
    }
  }
}

}  // namespace quorvels
