// Keys on Wayland in the terms the saver's window reads: virtual-key codes from XKB key
// symbols, and the modifier state with the pressed modifier key counted as held (the
// compositor tells the new modifiers only after the key).
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include "platform/wayland/key_codes.h"

namespace quorvels::wayland {
namespace {

TEST(WaylandKeys, KeysymsBecomeVirtualKeyCodes) {
  const std::pair<uint32_t, int16_t> cases[] = {
      {XKB_KEY_k, 75},
      {XKB_KEY_K, 75},
      {XKB_KEY_a, 65},
      {XKB_KEY_z, 90},
      {XKB_KEY_0, 48},
      {XKB_KEY_9, 57},
      {XKB_KEY_KP_0, 96},
      {XKB_KEY_KP_9, 105},
      {XKB_KEY_F1, 112},
      {XKB_KEY_F12, 123},
      {XKB_KEY_Return, 13},
      {XKB_KEY_KP_Enter, 13},
      {XKB_KEY_Escape, 27},
      {XKB_KEY_space, 32},
      {XKB_KEY_Control_L, 17},
      {XKB_KEY_Control_R, 17},
      {XKB_KEY_Shift_R, 16},
      {XKB_KEY_Alt_L, 18},
      {XKB_KEY_Left, 37},
      {XKB_KEY_Delete, 46},
      {XKB_KEY_comma, 188},
      {XKB_KEY_VoidSymbol, 0},
      {XKB_KEY_XF86AudioPlay, 0},
  };
  for (const auto& [sym, code] : cases) {
    EXPECT_EQ(VirtualKeyFromKeysym(sym), code) << "keysym 0x" << std::hex << sym;
  }
}

TEST(WaylandKeys, ThePressedModifierCountsAsHeld) {
  struct Case {
    bool shift, ctrl, alt;
    uint32_t sym;
    int16_t state;
  };
  const Case cases[] = {
      {false, false, false, XKB_KEY_Control_L, 2},  // Ctrl struck alone arms the copy
      {false, false, false, XKB_KEY_Control_R, 2},
      {false, true, false, XKB_KEY_k, 2},  // K with Ctrl held
      {false, false, false, XKB_KEY_k, 0},
      {true, false, false, XKB_KEY_Control_L, 3},  // Ctrl pressed with Shift held
      {false, false, false, XKB_KEY_Shift_L, 1},
      {false, false, false, XKB_KEY_Alt_R, 4},
      {true, true, true, XKB_KEY_a, 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShiftState(c.shift, c.ctrl, c.alt, c.sym), c.state)
        << "keysym 0x" << std::hex << c.sym;
  }
}

}  // namespace
}  // namespace quorvels::wayland
