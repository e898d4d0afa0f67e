/*
 * Turns the events of a Wayland seat into calls on an InputReceiver. OnCapabilities creates and
 * drops the pointer and keyboard as the seat gains or loses them. Enter and leave events record
 * which surface has each device, because motion, button and key events do not name one. Keys need
 * a keymap from OnKeymap and the modifiers from OnModifiers before SendKeyDown can translate them;
 * a timerfd watched by the event loop calls the same method again for repeats.
 */
#include "platform/wayland/seat_input.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>

#include "platform/ui/key_stroke.h"
#include "platform/wayland/key_codes.h"

namespace quorvels::wayland {
namespace {

// XKB numbers keys 8 above the evdev codes the compositor sends.
constexpr uint32_t kXkbKeyOffset = 8;
// A pump that fell behind the timer sends no more repeats than this at once.
constexpr uint64_t kMaxRepeatsAtOnce = 4;

}  // namespace

// Without a seat no device is created. The timer does not block, so a read with nothing expired
// returns at once. If the timer cannot be made, keys still work but do not repeat.
SeatInput::SeatInput(Connection& connection, WaylandEventLoop& events, InputReceiver& receiver)
    : connection_(connection), receiver_(receiver) {
  xkb_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  repeat_timer_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (repeat_timer_ >= 0) events.Watch(repeat_timer_, [this] { OnRepeatTimer(); });
  if (connection_.seat() == nullptr) return;
  connection_.on_seat_capabilities = [this](uint32_t capabilities) {
    OnCapabilities(capabilities);
  };
  // The hook reports later changes; this call handles the capabilities the connection already
  // holds.
  OnCapabilities(connection_.seat_capabilities());
}

SeatInput::~SeatInput() {
  // The hook captures this object, so it is cleared before anything is torn down.
  connection_.on_seat_capabilities = nullptr;
  ReleaseDevices();
  if (repeat_timer_ >= 0) close(repeat_timer_);
  if (state_ != nullptr) xkb_state_unref(state_);
  if (keymap_ != nullptr) xkb_keymap_unref(keymap_);
  if (xkb_ != nullptr) xkb_context_unref(xkb_);
}

// The release requests tell the compositor that the device is no longer used, but exist only from
// a certain seat version on; for an older seat just the client's proxy is destroyed.
void SeatInput::ReleaseDevices() {
  const bool release = connection_.seat_version() >= WL_POINTER_RELEASE_SINCE_VERSION;
  if (pointer_ != nullptr) {
    release ? wl_pointer_release(pointer_) : wl_pointer_destroy(pointer_);
    pointer_ = nullptr;
  }
  if (keyboard_ != nullptr) {
    release ? wl_keyboard_release(keyboard_) : wl_keyboard_destroy(keyboard_);
    keyboard_ = nullptr;
  }
}

// May be called repeatedly: a device is created only when it is announced and not yet held, and
// dropped only when it is held and no longer announced.
void SeatInput::OnCapabilities(uint32_t capabilities) {
  SeatInput& self = *this;
  wl_seat* seat = connection_.seat();
  const bool has_pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
  const bool has_keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  if (has_pointer && self.pointer_ == nullptr) {
    static const wl_pointer_listener kPointerListener = {
        &SeatInput::OnPointerEnter,
        &SeatInput::OnPointerLeave,
        &SeatInput::OnPointerMotion,
        &SeatInput::OnPointerButton,
        &SeatInput::OnPointerAxis,
        &SeatInput::OnPointerFrame,
        &SeatInput::OnPointerAxisSource,
        &SeatInput::OnPointerAxisStop,
        &SeatInput::OnPointerAxisDiscrete,
        nullptr};  // high-resolution scrolling, of a later version than ours
    self.pointer_ = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(self.pointer_, &kPointerListener, &self);
  } else if (!has_pointer && self.pointer_ != nullptr) {
    wl_pointer_destroy(self.pointer_);
    self.pointer_ = nullptr;
    self.pointer_surface_ = nullptr;
  }
  if (has_keyboard && self.keyboard_ == nullptr) {
    static const wl_keyboard_listener kKeyboardListener = {
        &SeatInput::OnKeymap, &SeatInput::OnKeyboardEnter, &SeatInput::OnKeyboardLeave,
        &SeatInput::OnKey,    &SeatInput::OnModifiers,     &SeatInput::OnRepeatInfo};
    // Until the compositor says otherwise (version 4 and later do): the X server's default.
    self.repeat_rate_ = 25;
    self.repeat_delay_ = 600;
    self.keyboard_ = wl_seat_get_keyboard(seat);
    wl_keyboard_add_listener(self.keyboard_, &kKeyboardListener, &self);
  } else if (!has_keyboard && self.keyboard_ != nullptr) {
    // No key release will arrive from a keyboard that is gone, so the repeat has to be stopped
    // here.
    self.StopRepeat();
    wl_keyboard_destroy(self.keyboard_);
    self.keyboard_ = nullptr;
    self.keyboard_surface_ = nullptr;
  }
}

void SeatInput::OnPointerEnter(void* data, wl_pointer* pointer, uint32_t serial,
                               wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
  auto& self = *static_cast<SeatInput*>(data);
  self.pointer_surface_ = surface;
  // Fixed-point coordinates have 8 fractional bits: a raw 384 becomes 1.5. The position is kept
  // because button events carry none.
  self.pointer_x_ = wl_fixed_to_double(x);
  self.pointer_y_ = wl_fixed_to_double(y);
  if (surface != nullptr) self.receiver_.OnPointerEnter(surface, pointer, serial);
}

void SeatInput::OnPointerLeave(void* data, wl_pointer* /*pointer*/, uint32_t /*serial*/,
                               wl_surface* surface) {
  auto& self = *static_cast<SeatInput*>(data);
  // A leave for some other surface must not clear the current focus.
  if (self.pointer_surface_ == surface) self.pointer_surface_ = nullptr;
}

void SeatInput::OnPointerMotion(void* data, wl_pointer* /*pointer*/, uint32_t /*time*/,
                                wl_fixed_t x, wl_fixed_t y) {
  auto& self = *static_cast<SeatInput*>(data);
  self.pointer_x_ = wl_fixed_to_double(x);
  self.pointer_y_ = wl_fixed_to_double(y);
  if (self.pointer_surface_ != nullptr) {
    self.receiver_.OnPointerMotion(self.pointer_surface_, self.pointer_x_, self.pointer_y_);
  }
}

void SeatInput::OnPointerButton(void* data, wl_pointer* /*pointer*/, uint32_t /*serial*/,
                                uint32_t /*time*/, uint32_t button, uint32_t state) {
  auto& self = *static_cast<SeatInput*>(data);
  // Releases are dropped, as are presses while no surface has the pointer.
  if (state != WL_POINTER_BUTTON_STATE_PRESSED || self.pointer_surface_ == nullptr) return;
  int16_t mask = 0;
  switch (button) {
    case BTN_LEFT:
      mask = 1;
      break;
    case BTN_RIGHT:
      mask = 2;
      break;
    case BTN_MIDDLE:
      mask = 4;
      break;
    default:
      break;  // another button closes the saver all the same
  }
  self.receiver_.OnPointerButton(self.pointer_surface_, mask, self.pointer_x_, self.pointer_y_);
}

// The descriptor belongs to this client, so each path closes it; the mapping outlives the close.
// The old keymap and state are replaced only after the new text compiles, so a bad keymap leaves
// the previous one working.
void SeatInput::OnKeymap(void* data, wl_keyboard* /*keyboard*/, uint32_t format, int32_t fd,
                         uint32_t size) {
  auto& self = *static_cast<SeatInput*>(data);
  if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || self.xkb_ == nullptr) {
    close(fd);
    return;
  }
  void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  if (text == MAP_FAILED) return;
  xkb_keymap* keymap =
      xkb_keymap_new_from_string(self.xkb_, static_cast<const char*>(text),
                                 XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
  munmap(text, size);
  if (keymap == nullptr) return;
  if (self.state_ != nullptr) xkb_state_unref(self.state_);
  if (self.keymap_ != nullptr) xkb_keymap_unref(self.keymap_);
  self.keymap_ = keymap;
  self.state_ = xkb_state_new(keymap);
}

// The keys already held down when focus arrives are ignored: they are neither reported nor
// repeated.
void SeatInput::OnKeyboardEnter(void* data, wl_keyboard* /*keyboard*/, uint32_t /*serial*/,
                                wl_surface* surface, wl_array* /*keys*/) {
  auto& self = *static_cast<SeatInput*>(data);
  self.keyboard_surface_ = surface;
  if (surface != nullptr) self.receiver_.OnKeyboardEnter(surface);
}

void SeatInput::OnKeyboardLeave(void* data, wl_keyboard* /*keyboard*/, uint32_t /*serial*/,
                                wl_surface* surface) {
  auto& self = *static_cast<SeatInput*>(data);
  if (self.keyboard_surface_ == surface) self.keyboard_surface_ = nullptr;
  // The release of a held key goes elsewhere once focus is lost, so without this the key would
  // repeat on.
  self.StopRepeat();
  if (surface != nullptr) self.receiver_.OnKeyboardLeave(surface);
}

void SeatInput::OnKey(void* data, wl_keyboard* /*keyboard*/, uint32_t /*serial*/, uint32_t /*time*/,
                      uint32_t key, uint32_t state) {
  auto& self = *static_cast<SeatInput*>(data);
  const xkb_keycode_t code = key + kXkbKeyOffset;
  if (state != WL_KEYBOARD_KEY_STATE_PRESSED) {
    // Only the repeating key's release stops the timer. Hold A, press B, release A: B took over
    // the repeat and keeps it.
    if (code == self.repeat_key_) self.StopRepeat();
    return;
  }
  if (self.keyboard_surface_ == nullptr || self.state_ == nullptr) return;
  self.SendKeyDown(code);
  self.StartRepeat(code);
}

// Serves both first presses and repeats. The modifiers are read at each call, so pressing Shift
// during a repeat changes what the following repeats report.
void SeatInput::SendKeyDown(xkb_keycode_t code) {
  if (keyboard_surface_ == nullptr || state_ == nullptr) return;
  const xkb_keysym_t sym = xkb_state_key_get_one_sym(state_, code);
  auto active = [this](const char* name) {
    // The answer is 1 for active, 0 for inactive and -1 for a modifier the keymap lacks, hence the
    // test for more than 0.
    return xkb_state_mod_name_is_active(state_, name, XKB_STATE_MODS_EFFECTIVE) > 0;
  };
  const int16_t shift = ShiftState(active(XKB_MOD_NAME_SHIFT), active(XKB_MOD_NAME_CTRL),
                                   active(XKB_MOD_NAME_ALT), sym);
  const uint32_t character = xkb_state_key_get_utf32(state_, code);
  // 0 is no character (xkb's answer for a key without one).
  const int16_t ascii =
      character > 0 && ReachesKeyPress(character) ? static_cast<int16_t>(character) : 0;
  receiver_.OnKeyDown(keyboard_surface_, VirtualKeyFromKeysym(sym), shift, ascii);
}

// The newest key replaces the one repeating. Keys that the keymap marks as not repeating end the
// old repeat and start none. repeat_key_ is set only once the timer is armed.
void SeatInput::StartRepeat(xkb_keycode_t code) {
  StopRepeat();
  if (repeat_timer_ < 0 || repeat_rate_ <= 0 || keymap_ == nullptr ||
      xkb_keymap_key_repeats(keymap_, code) == 0) {
    return;
  }
  const auto ms = [](int32_t value) {
    // 1500 ms becomes 1 s and 500000000 ns; the nanosecond part has to stay below one second.
    return timespec{value / 1000, static_cast<long>(value % 1000) * 1000000L};
  };
  itimerspec timer{};
  // A first expiry of zero would disarm the timer, so a delay of 0 becomes 1 ms.
  timer.it_value = ms(std::max(repeat_delay_, 1));
  // A rate of 25 gives 40 ms. Above 1000 the division gives 0, which would fire just once, so 1 ms
  // is the least.
  timer.it_interval = ms(std::max(1000 / repeat_rate_, 1));
  if (timerfd_settime(repeat_timer_, 0, &timer, nullptr) == 0) repeat_key_ = code;
}

// Clearing repeat_key_ also ends a loop running in OnRepeatTimer; an all-zero time disarms the
// timer.
void SeatInput::StopRepeat() {
  repeat_key_ = 0;
  if (repeat_timer_ < 0) return;
  const itimerspec off{};
  timerfd_settime(repeat_timer_, 0, &off, nullptr);
}

void SeatInput::OnRepeatTimer() {
  uint64_t expirations = 0;
  // The read yields the expirations since the last one and resets the count. After 10 of them, 4
  // repeats are sent and 6 are dropped.
  if (read(repeat_timer_, &expirations, sizeof expirations) != sizeof expirations) return;
  for (uint64_t i = 0; i < std::min(expirations, kMaxRepeatsAtOnce) && repeat_key_ != 0; ++i) {
    SendKeyDown(repeat_key_);
  }
}

// Negative values count as 0. A new rate does not touch a repeat already running unless it is 0,
// which stops it; otherwise it applies from the next StartRepeat.
void SeatInput::OnRepeatInfo(void* data, wl_keyboard* /*keyboard*/, int32_t rate, int32_t delay) {
  auto& self = *static_cast<SeatInput*>(data);
  self.repeat_rate_ = std::max(rate, 0);
  self.repeat_delay_ = std::max(delay, 0);
  if (self.repeat_rate_ == 0) self.StopRepeat();
}

void SeatInput::OnModifiers(void* data, wl_keyboard* /*keyboard*/, uint32_t /*serial*/,
                            uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group) {
  auto& self = *static_cast<SeatInput*>(data);
  if (self.state_ != nullptr) {
    // The compositor sends one layout number, already the effective one, so it goes in as the
    // locked layout, with the depressed and latched layouts at 0.
    xkb_state_update_mask(self.state_, depressed, latched, locked, 0, 0, group);
  }
}

}  // namespace quorvels::wayland
