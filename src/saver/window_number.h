#pragma once
// The host's window number that follows /p and /a on the command line.
#include <stdexcept>
#include <string_view>

#include "platform/ui/types.h"

namespace quorvels {

// A window number that is missing, not a decimal number or outside 32 bits. The message is
// one line naming the switch and the text.
class WindowNumberError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The argument text from its fourth character on (the switch and the one character after it
// are skipped, so "/p 123" and "/p:123" both give 123): a decimal number with an optional
// sign, blanks around it allowed. Throws WindowNumberError.
WindowHandle ParseWindowNumber(std::string_view argument_text);

}  // namespace quorvels
