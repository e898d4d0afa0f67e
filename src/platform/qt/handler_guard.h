#pragma once
// Qt does not let an exception pass through its event dispatch. A model handler run from a Qt
// event is therefore run guarded: its error is kept and raised again once the pump that
// delivered the event returns, in the program's own frames, where it stops the program with
// its message (or passes the renderer's trap, as any handler's error does).
#include <functional>

namespace quorvels::qt {

// Runs the handler; an exception it throws is kept instead of leaving it (the first one wins
// until it is raised).
void RunGuarded(const std::function<void()>& handler);

// Raises the kept exception, if any, and forgets it.
void RethrowKeptError();

}  // namespace quorvels::qt
