#pragma once
// Keys in the terms the windows expect: Windows virtual-key numbers from XKB key symbols, and
// the modifier bits 1 Shift, 2 Ctrl, 4 Alt.
#include <cstdint>

namespace quorvels::wayland {

// The virtual-key code of an XKB key symbol; 0 for keys that have none.
int16_t VirtualKeyFromKeysym(uint32_t keysym);

// The modifier state, with the pressed key's own modifier counted as held (the compositor
// tells the new modifiers only after the key): Ctrl pressed alone reports 2.
int16_t ShiftState(bool shift, bool ctrl, bool alt, uint32_t keysym_being_pressed);

}  // namespace quorvels::wayland
