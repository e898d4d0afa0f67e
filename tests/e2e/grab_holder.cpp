// Another client's grabs in the end-to-end tests.
//
//   grab_holder hold    grabs the keyboard and the pointer on the root window, prints "held"
//                       once both are held, and keeps them until it is killed
//   grab_holder probe   tries both grabs and lets go of what it got; prints "taken" and exits 0
//                       when another client holds both, otherwise prints what was free, exit 1
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

uint8_t GrabKeyboard(xcb_connection_t* c, xcb_window_t root) {
  xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(
      c, xcb_grab_keyboard(c, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
      nullptr);
  const uint8_t status = reply != nullptr ? reply->status : uint8_t{XCB_GRAB_STATUS_FROZEN};
  std::free(reply);
  return status;
}

uint8_t GrabPointer(xcb_connection_t* c, xcb_window_t root) {
  xcb_grab_pointer_reply_t* reply = xcb_grab_pointer_reply(
      c,
      xcb_grab_pointer(c, 0, root, XCB_EVENT_MASK_BUTTON_PRESS, XCB_GRAB_MODE_ASYNC,
                       XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
      nullptr);
  const uint8_t status = reply != nullptr ? reply->status : uint8_t{XCB_GRAB_STATUS_FROZEN};
  std::free(reply);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const bool hold = argc == 2 && std::strcmp(argv[1], "hold") == 0;
  const bool probe = argc == 2 && std::strcmp(argv[1], "probe") == 0;
  if (!hold && !probe) {
    std::fprintf(stderr, "usage: grab_holder hold|probe\n");
    return 2;
  }
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "grab_holder: cannot open the display\n");
    return 2;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const uint8_t keyboard = GrabKeyboard(c, root);
  const uint8_t pointer = GrabPointer(c, root);
  if (hold) {
    if (keyboard != XCB_GRAB_STATUS_SUCCESS || pointer != XCB_GRAB_STATUS_SUCCESS) {
      std::fprintf(stderr, "grab_holder: cannot grab (keyboard %u, pointer %u)\n", keyboard,
                   pointer);
      return 1;
    }
    std::printf("held\n");
    std::fflush(stdout);
    // The server lets go of both grabs when the connection closes, with the process.
    for (;;) pause();
  }
  if (keyboard == XCB_GRAB_STATUS_SUCCESS) xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
  if (pointer == XCB_GRAB_STATUS_SUCCESS) xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
  xcb_flush(c);
  const bool taken =
      keyboard == XCB_GRAB_STATUS_ALREADY_GRABBED && pointer == XCB_GRAB_STATUS_ALREADY_GRABBED;
  if (taken) {
    std::printf("taken\n");
  } else {
    std::printf("%s%s\n", keyboard == XCB_GRAB_STATUS_ALREADY_GRABBED ? "" : "keyboard free ",
                pointer == XCB_GRAB_STATUS_ALREADY_GRABBED ? "" : "pointer free");
  }
  xcb_disconnect(c);
  return taken ? 0 : 1;
}
