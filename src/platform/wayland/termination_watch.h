#pragma once
// SIGTERM, SIGINT and SIGHUP as events of the one thread (they are blocked from the start of
// main, see posix/termination_signals.h), so that a terminated saver unloads its window.
#include <functional>

#include "platform/posix/termination_fd.h"
#include "platform/wayland/wayland_event_loop.h"

namespace quorvels::wayland {

class TerminationWatch {
 public:
  TerminationWatch(WaylandEventLoop& events, std::function<void()> on_signal);
  ~TerminationWatch() = default;
  TerminationWatch(const TerminationWatch&) = delete;
  TerminationWatch& operator=(const TerminationWatch&) = delete;

  // The first terminating signal that came in, or 0.
  int ReceivedSignal() const { return signals_.ReceivedSignal(); }

 private:
  void Drain();

  posix::TerminationFd signals_;
  std::function<void()> on_signal_;
};

}  // namespace quorvels::wayland
