/*
 * Cuts the program's name off a command line in one forward scan and returns a copy of the rest.
 */
#include "platform/win32/command_line.h"

namespace quorvels::win32 {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string ArgumentTextFromCommandLine(std::string_view command_line) {
  std::size_t at = 0;
  while (at < command_line.size() && IsBlank(command_line[at])) ++at;
  if (at < command_line.size() && command_line[at] == '"') {
    const std::size_t closing = command_line.find('"', at + 1);
    // With no closing quote the name takes the whole text and the result is empty; "a b" x gives
    // x.
    at = closing == std::string_view::npos ? command_line.size() : closing + 1;
  }
  while (at < command_line.size() && !IsBlank(command_line[at])) ++at;
  while (at < command_line.size() && IsBlank(command_line[at])) ++at;
  return std::string(command_line.substr(at));
}

}  // namespace quorvels::win32
