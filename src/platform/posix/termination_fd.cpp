/*
 * Turns the termination signals into reads from a non-blocking signalfd. They must already be
 * blocked, or their normal action runs instead.
 */
#include "platform/posix/termination_fd.h"

#include <sys/signalfd.h>
#include <unistd.h>

#include "platform/posix/termination_signals.h"

namespace quorvels::posix {

TerminationFd::TerminationFd() {
  const sigset_t set = TerminationSet();
  fd_ = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
}

TerminationFd::~TerminationFd() {
  if (fd_ >= 0) close(fd_);
}

bool TerminationFd::Drain() {
  if (fd_ < 0) return false;
  signalfd_siginfo info{};
  bool received = false;
  // Each read takes one signal; with none left it fails with EAGAIN and ends the loop.
  while (read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
    received = true;
    // The first signal read is kept across calls; later ones are only consumed.
    if (received_signal_ == 0) received_signal_ = static_cast<int>(info.ssi_signo);
  }
  return received;
}

}  // namespace quorvels::posix
