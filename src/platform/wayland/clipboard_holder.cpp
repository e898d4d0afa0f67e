#include "platform/wayland/clipboard_holder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/raster/png_writer.h"

namespace quorvels::wayland {

std::string FindOnPath(const std::string& name, const char* path_variable) {
  std::istringstream folders(path_variable != nullptr ? path_variable : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    if (folder.empty()) continue;
    std::string candidate = folder;
    candidate += '/';
    candidate += name;
    struct stat info {};
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return {};
}

bool ClipboardHolder::RunDetached(const std::string& program,
                                  const std::vector<std::string>& arguments,
                                  std::span<const uint8_t> input) {
  // A socket rather than a pipe: a holder that dies early cannot kill us with SIGPIPE.
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  const pid_t child = fork();
  if (child < 0) {
    close(ends[0]);
    close(ends[1]);
    return false;
  }
  if (child == 0) {
    // The middle process: its child, the holder, is orphaned at once and belongs to no one's
    // session, so neither our exit nor a signal to our group ends it.
    if (setsid() < 0 || fork() != 0) _exit(0);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);  // the holder must hear SIGTERM
    dup2(ends[1], STDIN_FILENO);
    // Nor does it keep our output open: whoever reads it would wait for the holder's end.
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    execve(program.c_str(), argv.data(), environ);
    _exit(127);
  }
  close(ends[1]);
  int status = 0;
  waitpid(child, &status, 0);
  std::size_t sent = 0;
  while (sent < input.size()) {
    const ssize_t n = send(ends[0], input.data() + sent, input.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  close(ends[0]);
  return sent == input.size();
}

bool ClipboardHolder::SetImage(const Image& image) {
  const std::string program = FindOnPath("wl-copy", std::getenv("PATH"));
  if (program.empty()) {
    std::fputs("quorvels: cannot copy the picture: wl-copy (wl-clipboard) is not installed\n",
               stderr);
    return false;
  }
  const std::vector<uint8_t> png = EncodePng(image, PngCompression::kFast);
  if (!RunDetached(program, {"wl-copy", "--type", "image/png"}, png)) {
    std::fputs("quorvels: cannot copy the picture: wl-copy did not take it\n", stderr);
    return false;
  }
  has_bitmap_ = true;
  return true;
}

}  // namespace quorvels::wayland
