#include "app/helper_modes.h"

namespace quorvels {

// No helper modes yet; every command line goes on to the desktop program.
std::optional<int> RunHelperMode(int /*argc*/, char** /*argv*/) { return std::nullopt; }

}  // namespace quorvels
