#pragma once
// How a key stroke reaches a window's model, on every backend: KeyDown with the key's code,
// then KeyPress with its character, but only an ASCII one (the key events of the toolkit the
// program was written for carried no other), and not when the key-down handler closed the
// window.
#include <cstdint>
#include <optional>

#include "platform/ui/window_system.h"

namespace quorvels {

// A character that reaches KeyPress.
constexpr bool ReachesKeyPress(uint32_t character) { return character < 0x80; }

// For a backend whose one event carries both the key and its character. `sink` is the
// backend's own pointer to the model, which it clears when the window goes: read again after
// KeyDown. Each handler runs guarded (handler_guard.h).
void DispatchKeyStroke(InputSink* const& sink, int16_t key_code, int16_t shift,
                       std::optional<uint32_t> character);

}  // namespace quorvels
