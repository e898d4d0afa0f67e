#include "platform/wayland/termination_watch.h"

#include <sys/signalfd.h>
#include <unistd.h>

#include "platform/posix/termination_signals.h"

namespace quorvels::wayland {

TerminationWatch::TerminationWatch(WaylandEventLoop& events, std::function<void()> on_signal)
    : on_signal_(std::move(on_signal)) {
  const sigset_t set = posix::TerminationSet();
  fd_ = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
  if (fd_ >= 0) events.Watch(fd_, [this] { Drain(); });
}

TerminationWatch::~TerminationWatch() {
  if (fd_ >= 0) close(fd_);
}

void TerminationWatch::Drain() {
  signalfd_siginfo info{};
  bool received = false;
  while (read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
    received = true;
    if (received_signal_ == 0) received_signal_ = static_cast<int>(info.ssi_signo);
  }
  if (received && on_signal_) on_signal_();
}

}  // namespace quorvels::wayland
