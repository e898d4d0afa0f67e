#pragma once
// The seat's pointer and keyboard. Pointer events are passed on one by one, as the compositor
// sends them (every motion event counts for the saver); keys go through the compositor's XKB
// keymap to virtual-key codes and the modifier state. A held key repeats at the rate the
// compositor gives (Wayland leaves repeating to the client), as the X server repeats it.
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>

#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_event_loop.h"

namespace quorvels::wayland {

// Told from within the compositor's dispatch; surface coordinates are the compositor's
// (logical) ones.
class InputReceiver {
 public:
  virtual ~InputReceiver() = default;
  // The pointer came over the surface: its cursor is set with this serial.
  virtual void OnPointerEnter(wl_surface* surface, wl_pointer* pointer, uint32_t serial) = 0;
  virtual void OnPointerMotion(wl_surface* surface, double x, double y) = 0;
  // button: 1 left, 2 right, 4 middle.
  virtual void OnPointerButton(wl_surface* surface, int16_t button, double x, double y) = 0;
  // ascii: the key's character when it is one of 1 to 127, else 0.
  virtual void OnKeyDown(wl_surface* surface, int16_t key_code, int16_t shift, int16_t ascii) = 0;
  // The keyboard's focus came to the surface, or left it.
  virtual void OnKeyboardEnter(wl_surface* surface) = 0;
  virtual void OnKeyboardLeave(wl_surface* surface) = 0;
};

class SeatInput {
 public:
  SeatInput(Connection& connection, WaylandEventLoop& events, InputReceiver& receiver);
  ~SeatInput();
  SeatInput(const SeatInput&) = delete;
  SeatInput& operator=(const SeatInput&) = delete;

 private:
  void OnCapabilities(uint32_t capabilities);

  static void OnPointerEnter(void* data, wl_pointer* pointer, uint32_t serial, wl_surface* surface,
                             wl_fixed_t x, wl_fixed_t y);
  static void OnPointerLeave(void* data, wl_pointer* pointer, uint32_t serial, wl_surface* surface);
  static void OnPointerMotion(void* data, wl_pointer* pointer, uint32_t time, wl_fixed_t x,
                              wl_fixed_t y);
  static void OnPointerButton(void* data, wl_pointer* pointer, uint32_t serial, uint32_t time,
                              uint32_t button, uint32_t state);
  static void OnPointerAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
  static void OnPointerFrame(void*, wl_pointer*) {}
  static void OnPointerAxisSource(void*, wl_pointer*, uint32_t) {}
  static void OnPointerAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
  static void OnPointerAxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}

  static void OnKeymap(void* data, wl_keyboard* keyboard, uint32_t format, int32_t fd,
                       uint32_t size);
  static void OnKeyboardEnter(void* data, wl_keyboard* keyboard, uint32_t serial,
                              wl_surface* surface, wl_array* keys);
  static void OnKeyboardLeave(void* data, wl_keyboard* keyboard, uint32_t serial,
                              wl_surface* surface);
  static void OnKey(void* data, wl_keyboard* keyboard, uint32_t serial, uint32_t time, uint32_t key,
                    uint32_t state);
  static void OnModifiers(void* data, wl_keyboard* keyboard, uint32_t serial, uint32_t depressed,
                          uint32_t latched, uint32_t locked, uint32_t group);
  static void OnRepeatInfo(void* data, wl_keyboard* keyboard, int32_t rate, int32_t delay);

  void ReleaseDevices();
  // The key-down of `code` as the receiver gets it, with the modifiers of now.
  void SendKeyDown(xkb_keycode_t code);
  void StartRepeat(xkb_keycode_t code);
  void StopRepeat();
  void OnRepeatTimer();

  Connection& connection_;
  InputReceiver& receiver_;
  wl_pointer* pointer_ = nullptr;
  wl_keyboard* keyboard_ = nullptr;
  wl_surface* pointer_surface_ = nullptr;
  wl_surface* keyboard_surface_ = nullptr;
  double pointer_x_ = 0;
  double pointer_y_ = 0;
  xkb_context* xkb_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
  // Repeating: keys a second (0: none) after a delay in milliseconds, as the compositor says;
  // the key held, and the timer that fires its repeats.
  int32_t repeat_rate_ = 0;
  int32_t repeat_delay_ = 0;
  xkb_keycode_t repeat_key_ = 0;
  int repeat_timer_ = -1;
};

}  // namespace quorvels::wayland
