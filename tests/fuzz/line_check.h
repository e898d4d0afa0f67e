#pragma once
// What every error line must be: one line, no control character in it.
#include <string_view>

namespace quorvels::fuzz {

inline bool IsOneCleanLine(std::string_view message) {
  for (const char c : message) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
  }
  return !message.empty();
}

}  // namespace quorvels::fuzz
