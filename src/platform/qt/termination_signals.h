#pragma once
// SIGTERM, SIGINT and SIGHUP as events of the one thread, so that a terminated saver unloads
// its windows (restoring the system state) instead of dying in the middle of a step.
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace quorvels::qt {

// Call first thing in main, before any thread exists: every thread inherits the mask, so the
// signals reach the process only through TerminationSignals.
void BlockTerminationSignals();
// Undoes it, for the way out: a process started from here (the clipboard's keeper) must not
// inherit a mask that makes it deaf to SIGTERM. Returns the first signal that was still
// pending (it is taken, not delivered), or 0.
int UnblockTerminationSignals();

// Ends the process by `signal` with its default action, as a host expects of a child it
// killed (the shell and the host then report it terminated): for the very end of main, after
// the clean-up that the signal asked for.
[[noreturn]] void EndBySignal(int signal);

class TerminationSignals {
 public:
  explicit TerminationSignals(std::function<void()> on_signal);
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // The first terminating signal that came in, or 0.
  int ReceivedSignal() const { return received_signal_; }

 private:
  void Drain();

  int fd_ = -1;
  int received_signal_ = 0;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::function<void()> on_signal_;
};

}  // namespace quorvels::qt
