// A stand-in clipboard manager for the end-to-end tests. It owns CLIPBOARD_MANAGER; when the
// clipboard's owner asks it to save its targets (SAVE_TARGETS), it reads the image/png target
// with xclip, tells the owner it is done, then takes the clipboard over and serves the saved
// picture until another client takes it. Prints "R" once it owns CLIPBOARD_MANAGER and "S"
// once it has saved a picture.
#include <xcb/xcb.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/clipboard_server.h"

namespace {

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};

xcb_atom_t Intern(xcb_connection_t* c, const char* name) {
  std::unique_ptr<xcb_intern_atom_reply_t, FreeDeleter> reply(xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::vector<uint8_t> ReadClipboardPng() {
  std::vector<uint8_t> bytes;
  FILE* pipe = popen("xclip -selection clipboard -t image/png -o", "r");
  if (!pipe) return bytes;
  std::array<uint8_t, 65536> buffer{};
  std::size_t n = 0;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
    bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + n);
  }
  if (pclose(pipe) != 0) bytes.clear();
  return bytes;
}

}  // namespace

int main() {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c) != 0) {
    std::cerr << "clipboard_manager_stub: no display\n";
    return 1;
  }
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t window = xcb_generate_id(c);
  xcb_create_window(c, 0, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  const xcb_atom_t manager = Intern(c, "CLIPBOARD_MANAGER");
  const xcb_atom_t save_targets = Intern(c, "SAVE_TARGETS");
  xcb_set_selection_owner(c, window, manager, XCB_CURRENT_TIME);
  xcb_flush(c);
  std::cout << "R" << std::flush;

  std::vector<uint8_t> saved;
  while (saved.empty()) {
    std::unique_ptr<xcb_generic_event_t, FreeDeleter> event(xcb_wait_for_event(c));
    if (!event) return 1;
    if ((event->response_type & 0x7F) != XCB_SELECTION_REQUEST) continue;
    const auto* request = reinterpret_cast<const xcb_selection_request_event_t*>(event.get());
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request->time;
    notify.requestor = request->requestor;
    notify.selection = request->selection;
    notify.target = request->target;
    notify.property = XCB_NONE;
    if (request->selection == manager && request->target == save_targets) {
      // The owner keeps serving while it waits for our answer.
      saved = ReadClipboardPng();
      if (!saved.empty()) notify.property = request->property;
    }
    std::array<char, 32> raw{};
    std::memcpy(raw.data(), &notify, sizeof(notify));
    xcb_send_event(c, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT, raw.data());
    xcb_flush(c);
  }
  std::cout << "S" << std::flush;

  quorvels::ClipboardServer server{quorvels::ClipboardPicture(std::move(saved))};
  if (!server.Own()) return 1;
  server.Serve();
  xcb_disconnect(c);
  return 0;
}
