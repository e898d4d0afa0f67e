#pragma once
// SIGTERM, SIGINT and SIGHUP as events of the one thread, so that a terminated saver unloads
// its windows (restoring the system state) instead of dying in the middle of a step. They are
// blocked from the start of main (posix/termination_signals.h).
#include <QSocketNotifier>
#include <functional>
#include <memory>

#include "platform/posix/termination_fd.h"

namespace quorvels::qt {

class TerminationSignals {
 public:
  explicit TerminationSignals(std::function<void()> on_signal);
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // The first terminating signal that came in, or 0.
  int ReceivedSignal() const { return signals_.ReceivedSignal(); }

 private:
  void Drain();

  posix::TerminationFd signals_;  // outlives the notifier that watches it
  std::unique_ptr<QSocketNotifier> notifier_;
  std::function<void()> on_signal_;
};

}  // namespace quorvels::qt
