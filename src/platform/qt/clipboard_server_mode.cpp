#include "platform/qt/clipboard_server_mode.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <iostream>
#include <vector>

#include "platform/qt/clipboard_server.h"

namespace quorvels {
namespace {

// A screen's PNG is a few megabytes; this bounds what a stray pipe can make us hold.
constexpr std::size_t kMaxInput = std::size_t{512} * 1024 * 1024;

bool ReadAll(int fd, std::vector<uint8_t>& out) {
  std::vector<uint8_t> buffer(std::size_t{1} << 16);
  for (;;) {
    const ssize_t n = read(fd, buffer.data(), buffer.size());
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    out.insert(out.end(), buffer.begin(), buffer.begin() + n);
    if (out.size() > kMaxInput) return false;
  }
}

}  // namespace

int RunClipboardServerMode() {
  std::vector<uint8_t> png;
  if (!ReadAll(STDIN_FILENO, png) || png.empty()) {
    std::cerr << "quorvels: --serve-clipboard wants a PNG picture on its standard input\n";
    return 2;
  }
  try {
    ClipboardServer server{ClipboardPicture(std::move(png))};
    if (!server.Own()) {
      std::cerr << "quorvels: the X server did not give us the clipboard\n";
      return 1;
    }
    // The one byte tells the launcher we own the clipboard; closing stdout lets it stop
    // waiting on us.
    const char ready = 'R';
    (void)!write(STDOUT_FILENO, &ready, 1);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
      dup2(null, STDOUT_FILENO);
      close(null);
    }
    server.Serve();
  } catch (const std::exception& e) {
    std::cerr << "quorvels: clipboard server: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace quorvels
