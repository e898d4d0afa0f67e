#pragma once
#include <string_view>

namespace quorvels {

// Store names compare with ASCII letter case ignored, whatever the locale; other bytes compare
// exactly.
bool SameName(std::string_view a, std::string_view b);

}  // namespace quorvels
