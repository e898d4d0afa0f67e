#pragma once
// The session bus, as the idle watcher asks it who is there.
#include <string>

namespace quorvels::dbus {

// Whether the session bus can be reached; `error` says why not.
bool SessionBusConnected(std::string& error);

// Whether some program owns `name` on the session bus.
bool NameHasOwner(const std::string& name);

// The unique bus name (":1.23") that owns `name`, or empty.
std::string NameOwner(const std::string& name);

}  // namespace quorvels::dbus
