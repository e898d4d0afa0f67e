#include "platform/qt/clipboard_server_launch.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace quorvels {
namespace {

using Clock = std::chrono::steady_clock;

class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { Reset(); }
  int get() const { return fd_; }
  void Reset(int fd = -1) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

bool MakePipe(Fd& read_end, Fd& write_end) {
  std::array<int, 2> fds{};
  if (pipe2(fds.data(), O_CLOEXEC) != 0) return false;
  read_end.Reset(fds[0]);
  write_end.Reset(fds[1]);
  return true;
}

int RemainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Runs in the child between fork and exec: only async-signal-safe calls from here on, as the
// parent may have had other threads.
[[noreturn]] void ExecServer(int stdin_fd, int ready_fd, const char* path, char* const argv[]) {
  setsid();
  // A second fork leaves the server with no parent of ours to reap it.
  if (fork() != 0) _exit(0);
  dup2(stdin_fd, STDIN_FILENO);
  dup2(ready_fd, STDOUT_FILENO);
  const int null = open("/dev/null", O_WRONLY);
  if (null >= 0) dup2(null, STDERR_FILENO);
  close_range(3, ~0U, 0);
  // A long-lived process should not keep the saver's folder busy.
  (void)!chdir("/");
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execv(path, argv);
  _exit(127);
}

// A server that dies before reading its input must not take us down with SIGPIPE.
class IgnoreSigpipe {
 public:
  IgnoreSigpipe() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &previous_);
  }
  IgnoreSigpipe(const IgnoreSigpipe&) = delete;
  IgnoreSigpipe& operator=(const IgnoreSigpipe&) = delete;
  ~IgnoreSigpipe() { sigaction(SIGPIPE, &previous_, nullptr); }

 private:
  struct sigaction previous_ {};
};

// The file behind /proc/self/exe, so that the server shows under our name in the process list;
// the link itself when the file has gone (replaced by a new build, say).
std::string ResolveExecutable(const std::string& executable) {
  if (executable != "/proc/self/exe") return executable;
  std::array<char, 4096> path{};
  const ssize_t n = readlink(executable.c_str(), path.data(), path.size() - 1);
  if (n <= 0) return executable;
  std::string resolved(path.data(), static_cast<std::size_t>(n));
  if (resolved.ends_with(" (deleted)") || access(resolved.c_str(), X_OK) != 0) return executable;
  return resolved;
}

}  // namespace

bool LaunchClipboardServer(std::span<const uint8_t> png, std::chrono::milliseconds timeout,
                           std::string* error, const std::string& executable) {
  const auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  const Clock::time_point deadline = Clock::now() + timeout;

  Fd data_read, data_write, ready_read, ready_write;
  if (!MakePipe(data_read, data_write) || !MakePipe(ready_read, ready_write)) {
    return fail(std::string("pipe: ") + std::strerror(errno));
  }
  const std::string path = ResolveExecutable(executable);
  std::string arg0 = "quorvels";
  std::string arg1 = "--serve-clipboard";
  char* const argv[] = {arg0.data(), arg1.data(), nullptr};

  const pid_t child = fork();
  if (child < 0) return fail(std::string("fork: ") + std::strerror(errno));
  if (child == 0) ExecServer(data_read.get(), ready_write.get(), path.c_str(), argv);
  data_read.Reset();
  ready_write.Reset();
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }

  // The server reads all of its input before it touches the display; write without blocking
  // so that a server that died early cannot hold us up.
  fcntl(data_write.get(), F_SETFL, O_NONBLOCK);
  const IgnoreSigpipe no_sigpipe;
  std::size_t done = 0;
  while (done < png.size()) {
    const ssize_t n = write(data_write.get(), png.data() + done, png.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return fail(std::string("write: ") + std::strerror(errno));
    pollfd p{data_write.get(), POLLOUT, 0};
    const int wait = RemainingMs(deadline);
    if (wait == 0 || poll(&p, 1, wait) == 0) return fail("timed out handing over the picture");
  }
  data_write.Reset();

  for (;;) {
    pollfd p{ready_read.get(), POLLIN, 0};
    const int wait = RemainingMs(deadline);
    const int r = wait == 0 ? 0 : poll(&p, 1, wait);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return fail("timed out waiting for the clipboard server");
    char byte = 0;
    const ssize_t n = read(ready_read.get(), &byte, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n == 1) return true;
    return fail("the clipboard server ended before it owned the clipboard");
  }
}

}  // namespace quorvels
