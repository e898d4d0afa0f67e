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
// inherit a mask that makes it deaf to SIGTERM.
void UnblockTerminationSignals();

class TerminationSignals {
 public:
  explicit TerminationSignals(std::function<void()> on_signal);
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

 private:
  void Drain();

  int fd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::function<void()> on_signal_;
};

}  // namespace quorvels::qt
