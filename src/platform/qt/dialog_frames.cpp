/*
 * Works out how much room a window manager's frame takes around a dialog and places the client
 * area inside it. Ask stores a frame under the dialog's window id, Place adds the wanted outer
 * rectangle and applies both, and OnPropertyChanged corrects the position when a different frame
 * is reported, until Forget drops the record. The question to the manager goes over a separate,
 * short-lived X connection, while later reports are read over the shared one.
 */
#include "platform/qt/dialog_frames.h"

#include <poll.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/qt/toolkit_units.h"
#include "platform/qt/xcb_reply.h"

namespace quorvels::qt {
namespace {

// xcb_connect returns an object even when it fails, and that one has to be disconnected too.
struct Disconnect {
  void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};

// A manager answers at once; a loaded machine may take a little.
constexpr int kAnswerWaitMs = 500;

// Gives an empty list when the request fails or the property is absent or not in 32-bit units. The
// length comes in bytes, so 16 bytes make 4 values; they are copied because the reply is freed on
// return.
std::vector<uint32_t> Cardinals(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                xcb_atom_t type) {
  XcbReply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 4096), nullptr));
  if (!reply || reply->format != 32) return {};
  const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

std::optional<FrameExtents> ReadFrame(xcb_connection_t* c, xcb_window_t window,
                                      xcb_atom_t net_frame_extents) {
  const std::vector<uint32_t> values = Cardinals(c, window, net_frame_extents, XCB_ATOM_CARDINAL);
  return FrameFromProperty(values.data(), static_cast<int>(values.size()));
}

bool WindowExists(xcb_connection_t* c, xcb_window_t window) {
  xcb_generic_error_t* raw_error = nullptr;
  XcbReply<xcb_get_window_attributes_reply_t> reply(
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), &raw_error));
  // Takes ownership so that the error is freed; the missing reply alone tells that the window is
  // gone.
  XcbReply<xcb_generic_error_t> error(raw_error);
  return reply != nullptr;
}

// Asks on a connection of its own, so that waiting for the answer runs none of the toolkit's
// events: the dialog is still being made.
FrameExtents AskManager(xcb_window_t window) {
  std::unique_ptr<xcb_connection_t, Disconnect> connection(xcb_connect(nullptr, nullptr));
  xcb_connection_t* c = connection.get();
  if (xcb_connection_has_error(c)) return kGuessedFrame;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  // A manager names a window of its own here while it runs.
  const std::vector<uint32_t> check =
      Cardinals(c, root, InternAtom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
  // The property can outlast a manager that has quit, so the window it names must exist as well.
  // With no manager there is no frame, hence all zeros.
  if (check.empty() || !WindowExists(c, check[0])) return {};
  const xcb_atom_t request = InternAtom(c, "_NET_REQUEST_FRAME_EXTENTS");
  const std::vector<uint32_t> supported =
      Cardinals(c, root, InternAtom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
  if (std::find(supported.begin(), supported.end(), request) == supported.end()) {
    return kGuessedFrame;
  }
  const xcb_atom_t extents = InternAtom(c, "_NET_FRAME_EXTENTS");
  const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;  // this connection's own interest
  // Selected before the first read, so that a change made just after that read still sends an
  // event.
  xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
  if (const std::optional<FrameExtents> known = ReadFrame(c, window, extents)) return *known;

  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = request;
  xcb_send_event(c, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  // Requests are buffered; unsent, the question would never reach the manager while poll waits.
  xcb_flush(c);
  pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
  while (poll(&fd, 1, kAnswerWaitMs) > 0) {
    // Empties xcb's queue before polling again: reading the property can queue further events
    // there, which poll on the socket would not see.
    while (XcbReply<xcb_generic_event_t> event{xcb_poll_for_event(c)}) {
      // The mask removes the bit that marks events sent by another client.
      if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) continue;
      const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
      if (change->window != window || change->atom != extents) continue;
      if (const std::optional<FrameExtents> told = ReadFrame(c, window, extents)) return *told;
    }
    // A closed connection keeps polling as ready, so the loop would otherwise spin.
    if (xcb_connection_has_error(c)) break;
  }
  return kGuessedFrame;
}

}  // namespace

// An outer rectangle from (100, 100) to (500, 400) with the guessed frame leaves (103, 121) to
// (497, 397). One smaller than its frame gives an empty client area, never a negative size.
PixelRect ClientInside(const PixelRect& outer, const FrameExtents& frame) {
  const int32_t left = outer.left + frame.left;
  const int32_t top = outer.top + frame.top;
  return {left, top, std::max(outer.right - frame.right, left),
          std::max(outer.bottom - frame.bottom, top)};
}

std::optional<FrameExtents> FrameFromProperty(const uint32_t* values, int count) {
  if (values == nullptr || count != 4) return std::nullopt;
  constexpr uint32_t kLargest = 10000;  // no frame is that wide; a broken property is ignored
  if (std::any_of(values, values + 4, [](uint32_t v) { return v > kLargest; })) {
    return std::nullopt;
  }
  return FrameExtents{static_cast<int32_t>(values[0]), static_cast<int32_t>(values[1]),
                      static_cast<int32_t>(values[2]), static_cast<int32_t>(values[3])};
}

void DialogFrames::Ask(QWidget& dialog, xcb_window_t window) {
  // The manager answers for the frame it will draw, and a fixed size has no resize handles.
  dialog.setFixedSize(dialog.size());
  // The window and its size hints reach the server before the other connection names it.
  x11_.Exists(window);
  dialogs_[window].frame = AskManager(window);
}

void DialogFrames::Place(QWidget& dialog, xcb_window_t window, const PixelRect& outer) {
  // A dialog that was never asked about gets a new record here, with the guessed frame.
  Record& record = dialogs_[window];
  record.outer = outer;
  const QRect client = ToToolkit(ClientInside(outer, record.frame));
  // The old fixed size has to be replaced first, or it would limit what setGeometry can apply.
  dialog.setFixedSize(client.size());
  dialog.setGeometry(client);
}

void DialogFrames::OnPropertyChanged(QWidget& dialog, xcb_window_t window, xcb_atom_t property) {
  static const xcb_atom_t extents = x11_.Atom("_NET_FRAME_EXTENTS");
  auto it = dialogs_.find(window);
  if (property != extents || it == dialogs_.end()) return;
  const std::optional<FrameExtents> told = ReadFrame(x11_.connection(), window, extents);
  if (!told || *told == it->second.frame) return;
  it->second.frame = *told;
  // Not placed yet: the new frame is kept for Place to use.
  if (!it->second.outer) return;
  const QRect client = ToToolkit(ClientInside(*it->second.outer, *told));
  // If the top extent grows from 21 to 30 for an outer top of 100, the client area moves from 121
  // to 130 at the same height.
  dialog.setGeometry(client.left(), client.top(), dialog.width(), dialog.height());
}

// The server may reuse a window id, and an old record would then apply to another dialog.
void DialogFrames::Forget(xcb_window_t window) { dialogs_.erase(window); }

}  // namespace quorvels::qt
