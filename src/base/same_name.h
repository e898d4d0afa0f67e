#pragma once
#include <string>
#include <string_view>

namespace quorvels {

// Names (of store values, list entries, window titles) compare with ASCII letter case ignored,
// whatever the locale; other bytes compare exactly. The one such comparison of the program.
bool SameName(std::string_view a, std::string_view b);

// The text with ASCII capitals made small: a key under which SameName names are one.
std::string AsciiLowered(std::string_view text);

}  // namespace quorvels
