/*
 * Converts in two passes: one call measures, the second fills a string of exactly that size.
 * Lengths are passed explicitly, so a NUL inside the text is converted like other characters.
 */
#include "platform/win32/wide_text.h"

#include <climits>

#include "platform/win32/win_api.h"

namespace quorvels::win32 {
namespace {

// The Windows calls take an int, and a length of -1 would mean NUL-terminated text to them.
int CheckedLength(std::size_t size) {
  if (size > static_cast<std::size_t>(INT_MAX)) throw std::length_error("text too long");
  return static_cast<int>(size);
}

}  // namespace

std::wstring Widen(std::string_view utf8) {
  // The call fails for a length of 0, which would be mistaken below for invalid UTF-8.
  if (utf8.empty()) return {};
  const int in = CheckedLength(utf8.size());
  const int n = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), in, nullptr, 0);
  if (n <= 0) throw NotUtf8Error("text is not valid UTF-8");
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), in, out.data(), n);
  return out;
}

std::string Narrow(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  const int in = CheckedLength(utf16.size());
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), in, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), in, out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace quorvels::win32
