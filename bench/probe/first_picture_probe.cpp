// How long after a window's map its picture reaches the screen, for bench/screen_cost.sh.
//
//   first_picture_probe [TIMEOUT_MS]
//
// Watches the root window for the next MapNotify of one of its children, then reads a few
// pixels of the screen (the root with what covers it) until one differs from what it showed
// before the map (a solid background set with xsetroot). Prints "ready" once it watches, then
// "first_change_ms=N" (N with one decimal) or "first_change_ms=none" when nothing changed
// within the time-out (default 5000 ms).
#include <poll.h>
#include <xcb/xcb.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

using Clock = std::chrono::steady_clock;

struct Spot {
  int16_t x;
  int16_t y;
};

std::optional<uint32_t> PixelAt(xcb_connection_t* c, xcb_window_t root, Spot at) {
  xcb_get_image_reply_t* reply = xcb_get_image_reply(
      c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, at.x, at.y, 1, 1, ~0u), nullptr);
  if (reply == nullptr) return std::nullopt;
  std::optional<uint32_t> pixel;
  if (xcb_get_image_data_length(reply) >= 4) {
    const uint8_t* data = xcb_get_image_data(reply);
    pixel = (uint32_t{data[0]} | uint32_t{data[1]} << 8 | uint32_t{data[2]} << 16) & 0xFFFFFFu;
  }
  std::free(reply);
  return pixel;
}

// Waits for the next map of a child of the root; false when the time is up first.
bool WaitForMap(xcb_connection_t* c, Clock::time_point end) {
  const int fd = xcb_get_file_descriptor(c);
  while (true) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
      const bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY;
      std::free(event);
      if (mapped) return true;
    }
    if (xcb_connection_has_error(c)) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    if (left.count() <= 0) return false;
    pollfd wait{fd, POLLIN, 0};
    poll(&wait, 1, static_cast<int>(left.count()));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const long timeout_ms = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 5000;
  // Owned, so that every way out closes it (a connection that is never closed is a leak).
  const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
      xcb_connect(nullptr, nullptr), &xcb_disconnect);
  xcb_connection_t* c = connection.get();
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "first_picture_probe: cannot open the display\n");
    return 1;
  }
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t root = screen->root;
  const auto w = static_cast<int16_t>(screen->width_in_pixels);
  const auto h = static_cast<int16_t>(screen->height_in_pixels);
  // The centre and the middle of each quarter: a band or a colour shows at one of them.
  const std::array<Spot, 5> spots{
      {{static_cast<int16_t>(w / 2), static_cast<int16_t>(h / 2)},
       {static_cast<int16_t>(w / 4), static_cast<int16_t>(h / 4)},
       {static_cast<int16_t>(3 * w / 4), static_cast<int16_t>(h / 4)},
       {static_cast<int16_t>(w / 4), static_cast<int16_t>(3 * h / 4)},
       {static_cast<int16_t>(3 * w / 4), static_cast<int16_t>(3 * h / 4)}}};
  std::array<uint32_t, spots.size()> before{};
  for (std::size_t i = 0; i < spots.size(); ++i) {
    const std::optional<uint32_t> pixel = PixelAt(c, root, spots[i]);
    if (!pixel) {
      std::fprintf(stderr, "first_picture_probe: cannot read the screen\n");
      return 1;
    }
    before[i] = *pixel;
  }
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(c);
  std::printf("ready\n");
  std::fflush(stdout);

  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeout_ms);
  if (!WaitForMap(c, end)) {
    std::printf("first_change_ms=none\n");
    return 0;
  }
  const Clock::time_point mapped = Clock::now();
  while (Clock::now() < end) {
    for (std::size_t i = 0; i < spots.size(); ++i) {
      const std::optional<uint32_t> pixel = PixelAt(c, root, spots[i]);
      if (pixel && *pixel != before[i]) {
        const std::chrono::duration<double, std::milli> took = Clock::now() - mapped;
        std::printf("first_change_ms=%.1f\n", took.count());
        return 0;
      }
    }
  }
  std::printf("first_change_ms=none\n");
  return 0;
}
