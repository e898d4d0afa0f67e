#pragma once
// Text from outside (a command-line argument, a file or value name) as it goes into a one-line
// error message.
#include <string>
#include <string_view>

namespace quorvels {

// The text in double quotes, with what would break the line or hide the text escaped: line
// feed, carriage return and tab as \n \r \t, other control bytes (and DEL) as \xHH, the quote
// and the backslash as \" and \\. Every other byte, UTF-8 included, stays as it is, so plain
// text reads unchanged and the original can always be read back.
std::string QuotedForLine(std::string_view text);

// The text as it is when nothing in it would break the line (no control byte), else quoted as
// above: for messages that name a word the user typed, which reads best bare.
std::string ShownForLine(std::string_view text);

}  // namespace quorvels
