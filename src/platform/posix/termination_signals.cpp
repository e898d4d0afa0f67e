#include "platform/posix/termination_signals.h"

#include <unistd.h>

#include <cstdio>

namespace quorvels::posix {

sigset_t TerminationSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGHUP);
  return set;
}

void BlockTerminationSignals() {
  const sigset_t set = TerminationSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

int UnblockTerminationSignals() {
  const sigset_t set = TerminationSet();
  // One that came in during the way out asks for what is happening anyway: take it, so that
  // unblocking does not kill the process with it before the way out is done.
  const timespec no_wait{};
  int first = 0;
  int signal = 0;
  while ((signal = sigtimedwait(&set, nullptr, &no_wait)) > 0) {
    if (first == 0) first = signal;
  }
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  return first;
}

void EndBySignal(int signal) {
  std::fflush(nullptr);  // the default action ends the process without flushing stdio
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal);
  // Only a signal whose default action is not to end the process gets here.
  _exit(128 + signal);
}

}  // namespace quorvels::posix
