/*
 * Makes text fit for a one-line message. QuotedForLine escapes byte by byte; ShownForLine calls on
 * it only when it meets a control byte, so a quote or backslash alone leaves the text bare.
 */
#include "base/quoted_text.h"

namespace quorvels {

std::string QuotedForLine(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '"';
  for (const char c : text) {
    // Where char is signed, UTF-8 bytes would be negative and pass for control bytes below 0x20.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\n':
        quoted += "\\n";
        break;
      case '\r':
        quoted += "\\r";
        break;
      case '\t':
        quoted += "\\t";
        break;
      case '"':
      case '\\':
        quoted += '\\';
        quoted += c;
        break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          quoted += "\\x";
          // High half first: byte 0x1B becomes \x1B.
          quoted += kHex[byte >> 4];
          quoted += kHex[byte & 0xF];
        } else {
          quoted += c;
        }
    }
  }
  quoted += '"';
  return quoted;
}

std::string ShownForLine(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return QuotedForLine(text);
  }
  return std::string(text);
}

}  // namespace quorvels
