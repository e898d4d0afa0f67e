#pragma once
// The blocked termination signals (termination_signals.h) as a descriptor that a backend's event
// loop watches: it is readable while one of them is pending.
namespace quorvels::posix {

class TerminationFd {
 public:
  TerminationFd();
  ~TerminationFd();
  TerminationFd(const TerminationFd&) = delete;
  TerminationFd& operator=(const TerminationFd&) = delete;

  // -1 where the descriptor could not be made (the signals then stay blocked and pending).
  int Fd() const { return fd_; }
  // Takes every pending signal; true if one came in.
  bool Drain();
  // The first terminating signal that came in, or 0.
  int ReceivedSignal() const { return received_signal_; }

 private:
  int fd_ = -1;
  int received_signal_ = 0;
};

}  // namespace quorvels::posix
