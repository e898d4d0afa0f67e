#pragma once
// SIGTERM, SIGINT and SIGHUP, the signals that ask a program to end: blocked from the start, so
// that each backend takes them as events of the one thread (from a signalfd) and the windows
// close as a close request would close them.
#include <signal.h>

namespace quorvels::posix {

// The three signals.
sigset_t TerminationSet();

// Call first thing in main, before any thread exists: every thread inherits the mask, so the
// signals reach the process only through a backend's signalfd.
void BlockTerminationSignals();
// Undoes it, for the way out: a process started from here (the clipboard's keeper) must not
// inherit a mask that makes it deaf to SIGTERM. Returns the first signal that was still
// pending (it is taken, not delivered), or 0.
int UnblockTerminationSignals();

// Ends the process by `signal` with its default action, as a host expects of a child it
// killed (the shell and the host then report it terminated): for the very end of main, after
// the clean-up that the signal asked for.
[[noreturn]] void EndBySignal(int signal);

}  // namespace quorvels::posix
