// A stand-in for another program's window in the end-to-end tests: an X window with a title,
// as a "Quorvels Configure" to be found and brought forward, or as a preview host.
//
//   title_window TITLE [WIDTHxHEIGHT+X+Y] [--color RRGGBB] [--override-redirect] [--stay-on-top]
//
// Prints the window's id in decimal on stdout once it is mapped, then waits until the window
// is destroyed (by anyone) or the process is killed. --override-redirect makes it a popup
// outside any window manager, as a notification is; --stay-on-top also raises it again each
// time another window covers it, and prints "raised" for each raise.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: title_window TITLE [WxH+X+Y] [--color RRGGBB]\n");
    return 2;
  }
  const std::string title = argv[1];
  int width = 320, height = 240, x = 0, y = 0;
  uint32_t color = 0x404040;
  bool override_redirect = false;
  bool stay_on_top = false;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--color") == 0 && i + 1 < argc) {
      color = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 16));
    } else if (std::strcmp(argv[i], "--override-redirect") == 0) {
      override_redirect = true;
    } else if (std::strcmp(argv[i], "--stay-on-top") == 0) {
      override_redirect = true;
      stay_on_top = true;
    } else if (std::sscanf(argv[i], "%dx%d+%d+%d", &width, &height, &x, &y) < 2) {
      std::fprintf(stderr, "title_window: bad geometry %s\n", argv[i]);
      return 2;
    }
  }
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "title_window: cannot open the display\n");
    return 1;
  }
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t window = xcb_generate_id(c);
  // In the order of their mask bits: back pixel, override-redirect, event mask.
  const uint32_t values[] = {color, override_redirect ? 1u : 0u,
                             XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_EXPOSURE |
                                 (stay_on_top ? uint32_t{XCB_EVENT_MASK_VISIBILITY_CHANGE} : 0u)};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, static_cast<int16_t>(x),
                    static_cast<int16_t>(y), static_cast<uint16_t>(width),
                    static_cast<uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    screen->root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      static_cast<uint32_t>(title.size()), title.data());
  xcb_map_window(c, window);
  xcb_flush(c);
  bool announced = false;
  while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
    const uint8_t type = event->response_type & 0x7F;
    const bool covered =
        type == XCB_VISIBILITY_NOTIFY &&
        reinterpret_cast<xcb_visibility_notify_event_t*>(event)->state != XCB_VISIBILITY_UNOBSCURED;
    std::free(event);
    if (covered) {
      const uint32_t above = XCB_STACK_MODE_ABOVE;
      xcb_configure_window(c, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
      xcb_flush(c);
      std::printf("raised\n");
      std::fflush(stdout);
    } else if (type == XCB_MAP_NOTIFY && !announced) {
      std::printf("%u\n", window);
      std::fflush(stdout);
      announced = true;
    } else if (type == XCB_DESTROY_NOTIFY) {
      break;
    }
  }
  xcb_disconnect(c);
  return 0;
}
