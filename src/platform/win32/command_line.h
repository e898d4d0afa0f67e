#pragma once
// The system hands a program its command line as one text, the program's own name first.
#include <string>
#include <string_view>

namespace quorvels::win32 {

// The text after the program's name, from its first non-blank character. The name ends at
// the first blank, or, when it starts with a double quote, at the closing quote (a quoted
// path may hold blanks).
std::string ArgumentTextFromCommandLine(std::string_view command_line);

}  // namespace quorvels::win32
