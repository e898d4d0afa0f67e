// Keys, pointer moves and buttons through KWin's org_kde_kwin_fake_input, for the end-to-end
// tests on KWin (it offers the protocol when started with KWIN_WAYLAND_NO_PERMISSION_CHECKS=1):
//   fake_input key CODE...     each evdev key code pressed and released, in turn
//   fake_input move COUNT      COUNT relative moves of a few pixels
//   fake_input moveto X Y      the pointer to X, Y of the whole desktop (logical pixels)
//   fake_input click           the left button pressed and released
// Each event reaches the compositor before the next is sent.
#include <linux/input-event-codes.h>
#include <time.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fake-input-client-protocol.h"

namespace {

constexpr uint32_t kPressed = 1;
constexpr uint32_t kReleased = 0;

org_kde_kwin_fake_input* g_fake = nullptr;
uint32_t g_version = 0;

void OnGlobal(void*, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t version) {
  if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && g_fake == nullptr) {
    g_version = version < 4 ? version : 4;
    g_fake = static_cast<org_kde_kwin_fake_input*>(
        wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, g_version));
  }
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

void Settle(wl_display* display) {
  wl_display_roundtrip(display);
  const timespec pause{0, 50 * 1000 * 1000};
  nanosleep(&pause, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string action = argc > 1 ? argv[1] : "";
  if ((action != "key" || argc < 3) && (action != "moveto" || argc != 4) && action != "move" &&
      action != "click") {
    std::fprintf(stderr, "usage: fake_input key CODE... | move COUNT | moveto X Y | click\n");
    return 2;
  }
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "fake_input: no Wayland compositor\n");
    return 1;
  }
  static const wl_registry_listener kListener = {&OnGlobal, &OnGlobalRemove};
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kListener, nullptr);
  wl_display_roundtrip(display);
  if (g_fake == nullptr) {
    std::fprintf(stderr, "fake_input: the compositor has no org_kde_kwin_fake_input\n");
    wl_display_disconnect(display);
    return 1;
  }
  if (action == "key" && g_version < 4) {
    std::fprintf(stderr, "fake_input: the compositor's fake input has no keys (version %u)\n",
                 g_version);
    wl_display_disconnect(display);
    return 1;
  }
  org_kde_kwin_fake_input_authenticate(g_fake, "quorvels tests", "input for end-to-end tests");
  Settle(display);
  if (action == "key") {
    for (int i = 2; i < argc; ++i) {
      const auto code = static_cast<uint32_t>(std::strtoul(argv[i], nullptr, 10));
      org_kde_kwin_fake_input_keyboard_key(g_fake, code, kPressed);
      Settle(display);
      org_kde_kwin_fake_input_keyboard_key(g_fake, code, kReleased);
      Settle(display);
    }
  } else if (action == "move") {
    const int count = argc > 2 ? std::atoi(argv[2]) : 1;
    for (int i = 0; i < count; ++i) {
      const double step = (i % 2 == 0) ? 7.0 : -5.0;
      org_kde_kwin_fake_input_pointer_motion(g_fake, wl_fixed_from_double(step),
                                             wl_fixed_from_double(step));
      Settle(display);
    }
  } else if (action == "moveto") {
    org_kde_kwin_fake_input_pointer_motion_absolute(
        g_fake, wl_fixed_from_double(std::atof(argv[2])), wl_fixed_from_double(std::atof(argv[3])));
    Settle(display);
  } else {
    org_kde_kwin_fake_input_button(g_fake, BTN_LEFT, kPressed);
    Settle(display);
    org_kde_kwin_fake_input_button(g_fake, BTN_LEFT, kReleased);
    Settle(display);
  }
  org_kde_kwin_fake_input_destroy(g_fake);
  wl_registry_destroy(registry);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
