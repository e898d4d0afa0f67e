#pragma once
// `--idle [--wait SECONDS]`: the idle watcher of a Linux desktop session.
#include <span>
#include <string_view>

namespace quorvels {

// `args` are the words after "--idle"; `ended_by` gets the terminating signal that ended the
// watcher, if one did. Returns the exit status.
int RunIdleMode(std::span<const std::string_view> args, const char* program_name, int& ended_by);

}  // namespace quorvels
