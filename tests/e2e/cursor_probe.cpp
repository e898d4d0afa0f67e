// Says whether the pointer's cursor is drawn at all: prints "blank" when every pixel of the
// current cursor image is transparent, "visible" otherwise. For the end-to-end tests.
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdio>
#include <cstdlib>

int main() {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "cursor_probe: cannot open the display\n");
    return 1;
  }
  std::free(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 4, 0), nullptr));
  xcb_xfixes_get_cursor_image_reply_t* image =
      xcb_xfixes_get_cursor_image_reply(c, xcb_xfixes_get_cursor_image(c), nullptr);
  if (image == nullptr) {
    std::fprintf(stderr, "cursor_probe: no cursor image\n");
    return 1;
  }
  const uint32_t* pixels = xcb_xfixes_get_cursor_image_cursor_image(image);
  const int count = xcb_xfixes_get_cursor_image_cursor_image_length(image);
  bool drawn = false;
  for (int i = 0; i < count; ++i) drawn = drawn || (pixels[i] >> 24) != 0;
  std::printf("%s\n", drawn ? "visible" : "blank");
  std::free(image);
  xcb_disconnect(c);
  return 0;
}
