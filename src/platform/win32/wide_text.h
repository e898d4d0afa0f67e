#pragma once
// Text is UTF-8 inside the program and UTF-16 at the Windows calls; these convert at the edge.
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvels::win32 {

// Thrown by Widen for bytes that are not UTF-8: they have no UTF-16 form, and replacing them
// would silently change the text.
class NotUtf8Error : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

std::wstring Widen(std::string_view utf8);
// A lone surrogate (which UTF-8 cannot hold) becomes U+FFFD; text from the system is never
// refused.
std::string Narrow(std::wstring_view utf16);

}  // namespace quorvels::win32
