#pragma once
#include <optional>

namespace quorvels {

// The modes that need no window toolkit: "--snapshot ..." (off-screen rendering) and
// "--serve-clipboard" (the background clipboard holder). Runs the mode named by argv[1] and
// returns its exit status; nullopt when argv names none of them.
std::optional<int> RunHelperMode(int argc, char** argv);

}  // namespace quorvels
