/*
 * Encodes the whole image before touching the disk, then writes a temporary file, flushes and
 * closes it, and renames it over the target. TempFile takes over the descriptor and the name right
 * after creation, so a later failure closes and removes the file as the exception passes.
 */
#include "platform/raster/png_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "base/quoted_text.h"
#include "platform/raster/png_writer.h"

namespace quorvels {
namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
  throw std::runtime_error("cannot write " + QuotedForLine(path) + ": " + reason);
}

// Removes the temporary file unless it was renamed into place.
class TempFile {
 public:
  TempFile(std::string path, TempFileWatch* watch) : path_(std::move(path)), watch_(watch) {}
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (fd_ >= 0) close(fd_);
    if (!kept_) unlink(path_.c_str());
    // Called after a successful rename too, since the temporary name no longer exists then either.
    if (watch_) watch_->Gone();
  }
  void Adopt(int fd) { fd_ = fd; }
  int fd() const { return fd_; }
  int Close() {
    const int result = close(fd_);
    // Forgotten even when close fails, so the destructor does not close the same number again.
    fd_ = -1;
    return result;
  }
  void Keep() { kept_ = true; }

 private:
  std::string path_;
  TempFileWatch* watch_ = nullptr;
  int fd_ = -1;
  bool kept_ = false;
};

// umask returns the old mask only while setting a new one, so it is put back at once. A mask of
// 022 gives 0644.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

void WritePngFile(const Image& image, const std::string& path, TempFileWatch* watch) {
  const std::vector<uint8_t> bytes = EncodePng(image);

  std::string temp_name = path + ".XXXXXX";
  if (watch) watch->Creating();
  const int fd = mkstemp(temp_name.data());
  // Saved first, because the watch call may change errno. The watch hears of a failed creation as
  // an empty name.
  const int error = errno;
  if (watch) watch->Created(fd >= 0 ? temp_name : std::string());
  if (fd < 0) Fail(path, std::strerror(error));
  TempFile temp(temp_name, watch);
  temp.Adopt(fd);
  // mkstemp makes the file private; a picture is as readable as any file the user makes.
  fchmod(fd, NewFileMode());

  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(path, std::strerror(errno));
    }
    // write may take fewer bytes than asked, so the loop goes on from what was taken.
    done += static_cast<std::size_t>(n);
  }
  // Flushed before the rename, so the target name is not given to data still waiting to reach the
  // disk.
  if (fsync(fd) != 0 || temp.Close() != 0) Fail(path, std::strerror(errno));
  if (std::rename(temp_name.c_str(), path.c_str()) != 0) Fail(path, std::strerror(errno));
  temp.Keep();
}

}  // namespace quorvels
