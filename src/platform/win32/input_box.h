#pragma once
// The input box: a small modal dialog made from a template built in memory (a prompt, an edit
// box, OK and Cancel), owned by the active window of ours, which it disables while it is open.
#include <optional>
#include <string>
#include <string_view>

#include "platform/win32/win_api.h"

namespace quorvels::win32 {

// The text entered, or nullopt for Cancel (also Esc and the close box).
std::optional<std::string> RunInputBox(HWND owner, std::string_view prompt, std::string_view title);

}  // namespace quorvels::win32
