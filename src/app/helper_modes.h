#pragma once
#include <optional>

namespace quorvels {

// The program's modes that need no X display (an off-screen snapshot, the clipboard server):
// the exit status when argv asks for one of them, nullopt otherwise.
std::optional<int> RunHelperMode(int argc, char** argv);

}  // namespace quorvels
