#pragma once
// An exception must not pass through a toolkit's event dispatch (Qt forbids it; the system's
// message dispatch on Windows has frames that are not ours to unwind). A model handler run from
// a toolkit's event is therefore run guarded: its error is kept and raised again once the pump
// that delivered the event returns, in the program's own frames, where it stops the program
// with its message (or passes the renderer's trap, as any handler's error does).
#include <functional>

namespace quorvels {

// Runs the handler; an exception it throws is kept instead of leaving it (the first one wins
// until it is raised).
void RunGuarded(const std::function<void()>& handler);

// Raises the kept exception, if any, and forgets it.
void RethrowKeptError();

}  // namespace quorvels
