// Uncovers part of a window after making its owner send many requests, for the end-to-end
// tests. First COUNT exposures of one pixel are sent to the window (its owner answers each with
// a put of that pixel, a request of its own); then a magenta square is shown over the window
// at X,Y and hidden again, which the server reports to the owner as an exposure.
//
//   exposure_probe WINDOW COUNT X,Y
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

constexpr uint16_t kSide = 40;
constexpr uint32_t kMagenta = 0xFF00FF;

// A round trip: everything sent before has reached the server.
void Sync(xcb_connection_t* c) {
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

}  // namespace

int main(int argc, char** argv) {
  unsigned long window = 0;
  long count = 0;
  int x = 0;
  int y = 0;
  if (argc != 4 || std::sscanf(argv[1], "%lu", &window) != 1 ||
      std::sscanf(argv[2], "%ld", &count) != 1 || std::sscanf(argv[3], "%d,%d", &x, &y) != 2) {
    std::fprintf(stderr, "usage: exposure_probe WINDOW COUNT X,Y\n");
    return 2;
  }
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "exposure_probe: cannot open the display\n");
    return 1;
  }
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;

  // An empty event mask sends the event to the window's creator.
  xcb_expose_event_t expose{};
  expose.response_type = XCB_EXPOSE;
  expose.window = static_cast<xcb_window_t>(window);
  expose.width = 1;
  expose.height = 1;
  for (long i = 0; i < count; ++i) {
    xcb_send_event(c, 0, expose.window, 0, reinterpret_cast<const char*>(&expose));
  }
  Sync(c);

  const xcb_window_t square = xcb_generate_id(c);
  const uint32_t values[] = {kMagenta, 1};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, square, screen->root, static_cast<int16_t>(x),
                    static_cast<int16_t>(y), kSide, kSide, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
  xcb_map_window(c, square);
  Sync(c);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  xcb_unmap_window(c, square);
  Sync(c);
  xcb_disconnect(c);
  return 0;
}
