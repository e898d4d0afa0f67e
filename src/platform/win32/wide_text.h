#pragma once
// Text is UTF-8 inside the program and UTF-16 at the Windows calls.
#include <string>
#include <string_view>

namespace quorvels::win32 {

// Invalid input bytes become U+FFFD; nothing is dropped silently.
std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);

}  // namespace quorvels::win32
