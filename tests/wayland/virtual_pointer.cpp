// Moves the pointer or presses a button through the compositor's virtual-pointer protocol, for
// the end-to-end tests: the headless seat has no pointer of its own.
//   virtual_pointer move COUNT   COUNT moves of a few pixels, each its own event and frame
//   virtual_pointer click        the left button pressed and released
#include <linux/input-event-codes.h>
#include <time.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

// Filled by OnGlobal during the first round trip; a member stays null if the compositor does not
// announce its interface. main requires the manager but goes on without a seat.
struct Globals {
  wl_seat* seat = nullptr;
  zwlr_virtual_pointer_manager_v1* manager = nullptr;
};

// Runs once for each global the compositor announces. The first seat is kept and later ones are
// passed over. Binding at version 1 limits both objects to that version's requests and events,
// whatever newer version is offered.
void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t /*version*/) {
  auto& g = *static_cast<Globals*>(data);
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && g.seat == nullptr) {
    g.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
    g.manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
  }
}

// Does nothing, but must exist: libwayland aborts when an event arrives whose listener entry is
// null.
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

// Milliseconds of the monotonic clock; the cast to 32 bits makes them wrap about every 49.7 days.
uint32_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

// Each event reaches the compositor, and its clients, before the next is sent.
void Settle(wl_display* display) {
  // The round trip ends when the compositor has handled the requests sent so far. It does not wait
  // for other clients, so the 50 ms pause gives them time to react.
  wl_display_roundtrip(display);
  const timespec pause{0, 50 * 1000 * 1000};
  nanosleep(&pause, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string action = argc > 1 ? argv[1] : "";
  if (action != "move" && action != "click") {
    std::fprintf(stderr, "usage: virtual_pointer move COUNT | click\n");
    return 2;
  }
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "virtual_pointer: no Wayland compositor\n");
    return 1;
  }
  Globals g;
  static const wl_registry_listener kListener = {&OnGlobal, &OnGlobalRemove};
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kListener, &g);
  // The globals are announced during this round trip; without it the manager would still be null
  // below.
  wl_display_roundtrip(display);
  if (g.manager == nullptr) {
    std::fprintf(stderr,
                 "virtual_pointer: the compositor has no zwlr_virtual_pointer_manager_v1\n");
    wl_display_disconnect(display);
    return 1;
  }
  zwlr_virtual_pointer_v1* pointer =
      zwlr_virtual_pointer_manager_v1_create_virtual_pointer(g.manager, g.seat);
  Settle(display);
  if (action == "move") {
    // A missing COUNT means one move; text that is not a number reads as 0 and sends none.
    const int count = argc > 2 ? std::atoi(argv[2]) : 1;
    for (int i = 0; i < count; ++i) {
      // Steps alternate between 7 and -5 on both axes, so each event really moves the pointer
      // while two of them shift it by only 2.
      const double step = (i % 2 == 0) ? 7.0 : -5.0;
      zwlr_virtual_pointer_v1_motion(pointer, NowMs(), wl_fixed_from_double(step),
                                     wl_fixed_from_double(step));
      zwlr_virtual_pointer_v1_frame(pointer);
      Settle(display);
    }
  } else {
    zwlr_virtual_pointer_v1_button(pointer, NowMs(), BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
    zwlr_virtual_pointer_v1_frame(pointer);
    Settle(display);
    // The release gets a frame of its own, after the press has settled, so the two arrive as
    // separate steps.
    zwlr_virtual_pointer_v1_button(pointer, NowMs(), BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(pointer);
    Settle(display);
  }
  zwlr_virtual_pointer_v1_destroy(pointer);
  zwlr_virtual_pointer_manager_v1_destroy(g.manager);
  if (g.seat != nullptr) wl_seat_destroy(g.seat);
  wl_registry_destroy(registry);
  // Disconnecting does not flush queued requests, so this round trip delivers the destroy requests
  // first.
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
