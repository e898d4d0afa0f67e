#include "platform/qt/clipboard_server.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/qt/xcb_reply.h"
#include "platform/raster/png_writer.h"

namespace quorvels {
namespace {

// A ChangeProperty request is 24 bytes plus its data; staying well below the plain request
// limit (without BIG-REQUESTS, at most 256 KiB) leaves room for any requestor's buffers.
constexpr std::size_t kRequestHeaderBytes = 24;
constexpr std::size_t kMaxChunk = std::size_t{256} * 1024 - 1024;
// Bit 7 of an event's type marks one that a client sent with SendEvent.
constexpr uint8_t kSentEventBit = 0x80;
// A MULTIPLE request names a handful of targets; this bounds what a stray one makes us read.
constexpr uint32_t kMaxMultiplePairs = 64;

}  // namespace

ClipboardServer::ClipboardServer(ClipboardPicture picture, const char* display,
                                 std::size_t chunk_limit)
    : picture_(std::move(picture)) {
  int screen_number = 0;
  connection_ = xcb_connect(display, &screen_number);
  if (xcb_connection_has_error(connection_) != 0) {
    xcb_disconnect(connection_);
    connection_ = nullptr;
    const char* name = display ? display : std::getenv("DISPLAY");
    throw ClipboardServerError(std::string("cannot open the X display ") +
                               (name ? name : "(DISPLAY is not set)"));
  }
  const xcb_setup_t* setup = xcb_get_setup(connection_);
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
  for (int i = 0; i < screen_number && it.rem > 0; ++i) xcb_screen_next(&it);
  const xcb_screen_t* screen = it.data;

  const std::size_t plain_limit =
      std::size_t{setup->maximum_request_length} * 4 - kRequestHeaderBytes;
  chunk_limit_ = std::min(plain_limit, kMaxChunk);
  if (chunk_limit != 0) chunk_limit_ = std::min(chunk_limit_, chunk_limit);

  root_ = screen->root;
  window_ = xcb_generate_id(connection_);
  const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(connection_, 0, window_, screen->root, -10, -10, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);

  clipboard_ = Intern("CLIPBOARD");
  targets_ = Intern("TARGETS");
  timestamp_ = Intern("TIMESTAMP");
  multiple_ = Intern("MULTIPLE");
  atom_pair_ = Intern("ATOM_PAIR");
  incr_ = Intern("INCR");
  png_ = Intern("image/png");
  bmp_ = Intern("image/bmp");
  time_probe_ = Intern("_QUORVELS_CLIPBOARD_TIME");
}

ClipboardServer::~ClipboardServer() {
  if (connection_) xcb_disconnect(connection_);
}

xcb_atom_t ClipboardServer::Intern(const char* name) {
  const xcb_atom_t atom = InternAtom(connection_, name);
  if (atom == XCB_ATOM_NONE) {
    throw ClipboardServerError(std::string("cannot intern the X atom ") + name);
  }
  return atom;
}

// The selection rules want a real server time rather than CurrentTime; a zero-length append to
// a property of our own window makes the server report one.
xcb_timestamp_t ClipboardServer::ServerTime() {
  xcb_change_property(connection_, XCB_PROP_MODE_APPEND, window_, time_probe_, XCB_ATOM_STRING, 8,
                      0, nullptr);
  xcb_flush(connection_);
  while (XcbReply<xcb_generic_event_t> event{xcb_wait_for_event(connection_)}) {
    if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) continue;
    const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
    if (notify->window == window_ && notify->atom == time_probe_) return notify->time;
  }
  throw ClipboardServerError("the X display went away");
}

bool ClipboardServer::Own() {
  owned_since_ = ServerTime();
  xcb_set_selection_owner(connection_, window_, clipboard_, owned_since_);
  const auto cookie = xcb_get_selection_owner(connection_, clipboard_);
  XcbReply<xcb_get_selection_owner_reply_t> reply(
      xcb_get_selection_owner_reply(connection_, cookie, nullptr));
  return reply && reply->owner == window_;
}

ClipboardServer::End ClipboardServer::Serve() {
  while (XcbReply<xcb_generic_event_t> event{xcb_wait_for_event(connection_)}) {
    switch (event->response_type & 0x7F) {
      case XCB_SELECTION_CLEAR: {
        // Only the server's own notice counts: any client can send one that looks the same.
        const bool forged = (event->response_type & kSentEventBit) != 0;
        const auto* clear = reinterpret_cast<const xcb_selection_clear_event_t*>(event.get());
        if (!forged && clear->selection == clipboard_) return End::kTakenOver;
        break;
      }
      case XCB_SELECTION_REQUEST:
        HandleRequest(*reinterpret_cast<const xcb_selection_request_event_t*>(event.get()));
        break;
      case XCB_PROPERTY_NOTIFY:
        HandlePropertyNotify(*reinterpret_cast<const xcb_property_notify_event_t*>(event.get()));
        break;
      case 0: {
        // An error; one on a requestor's window means it went away mid-transfer.
        const auto* error = reinterpret_cast<const xcb_generic_error_t*>(event.get());
        if (error->error_code == XCB_WINDOW) DropTransfersTo(error->resource_id);
        break;
      }
      default:
        break;
    }
    xcb_flush(connection_);
  }
  return End::kDisplayGone;
}

void ClipboardServer::HandleRequest(const xcb_selection_request_event_t& request) {
  // Old clients pass no property; the target's name then serves as one.
  const xcb_atom_t property = request.property != XCB_NONE ? request.property : request.target;
  const bool stale = request.time != XCB_CURRENT_TIME && request.time < owned_since_;
  // Properties are written on the requestor's window; the root window is no client's to
  // receive them, and what we left there would stay for the whole session.
  if (request.selection != clipboard_ || stale || request.requestor == root_) {
    Notify(request, XCB_NONE);
    return;
  }
  bool ok = false;
  if (request.target == multiple_) {
    ok = request.property != XCB_NONE && ConvertMultiple(request.requestor, property);
  } else {
    ok = Convert(request.requestor, property, request.target);
  }
  Notify(request, ok ? property : XCB_NONE);
}

bool ClipboardServer::Convert(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t target) {
  if (target == targets_) {
    const std::array<xcb_atom_t, 5> offered = {targets_, timestamp_, multiple_, png_, bmp_};
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_ATOM, 32,
                        offered.size(), offered.data());
    return true;
  }
  if (target == timestamp_) {
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_INTEGER,
                        32, 1, &owned_since_);
    return true;
  }
  if (target == png_) return SendData(requestor, property, png_, picture_.Png());
  if (target == bmp_) {
    try {
      return SendData(requestor, property, bmp_, picture_.Bmp());
    } catch (const PngError&) {
      return false;
    }
  }
  return false;
}

bool ClipboardServer::ConvertMultiple(xcb_window_t requestor, xcb_atom_t property) {
  const auto cookie =
      xcb_get_property(connection_, 0, requestor, property, atom_pair_, 0, kMaxMultiplePairs * 2);
  XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection_, cookie, nullptr));
  if (!reply || reply->type != atom_pair_ || reply->format != 32) return false;
  const auto count = static_cast<std::size_t>(xcb_get_property_value_length(reply.get())) / 4;
  const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  std::vector<xcb_atom_t> pairs(values, values + count - count % 2);
  for (std::size_t i = 0; i < pairs.size(); i += 2) {
    // A nested MULTIPLE and a pair without a property have nothing we could write.
    const bool convertible = pairs[i] != multiple_ && pairs[i + 1] != XCB_NONE;
    if (!convertible || !Convert(requestor, pairs[i + 1], pairs[i])) pairs[i + 1] = XCB_NONE;
  }
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor, property, atom_pair_, 32,
                      static_cast<uint32_t>(pairs.size()), pairs.data());
  return true;
}

bool ClipboardServer::SendData(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t type,
                               std::span<const uint8_t> data) {
  if (data.size() <= chunk_limit_) {
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor, property, type, 8,
                        static_cast<uint32_t>(data.size()), data.data());
    return true;
  }
  if (data.size() > UINT32_MAX) return false;
  // INCR: announce the size, then write one chunk each time the requestor deletes the
  // property, and end with an empty one. We watch the requestor's property changes for that.
  const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(connection_, requestor, XCB_CW_EVENT_MASK, &events);
  const auto size = static_cast<uint32_t>(data.size());
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor, property, incr_, 32, 1, &size);
  std::erase_if(transfers_, [&](const Transfer& t) {
    return t.requestor == requestor && t.property == property;
  });
  transfers_.push_back({requestor, property, type, data, 0});
  return true;
}

void ClipboardServer::HandlePropertyNotify(const xcb_property_notify_event_t& event) {
  if (event.state != XCB_PROPERTY_DELETE) return;
  const auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](const Transfer& t) {
    return t.requestor == event.window && t.property == event.atom;
  });
  if (it == transfers_.end()) return;
  const std::size_t n = std::min(chunk_limit_, it->data.size() - it->sent);
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, it->requestor, it->property, it->type, 8,
                      static_cast<uint32_t>(n), it->data.data() + it->sent);
  if (n == 0) {
    // The empty chunk ends the transfer.
    const xcb_window_t requestor = it->requestor;
    transfers_.erase(it);
    const bool more = std::any_of(transfers_.begin(), transfers_.end(),
                                  [&](const Transfer& t) { return t.requestor == requestor; });
    if (!more) {
      const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
      xcb_change_window_attributes(connection_, requestor, XCB_CW_EVENT_MASK, &none);
    }
    return;
  }
  it->sent += n;
}

void ClipboardServer::Notify(const xcb_selection_request_event_t& request, xcb_atom_t property) {
  xcb_selection_notify_event_t notify{};
  notify.response_type = XCB_SELECTION_NOTIFY;
  notify.time = request.time;
  notify.requestor = request.requestor;
  notify.selection = request.selection;
  notify.target = request.target;
  notify.property = property;
  // SendEvent always carries 32 bytes.
  std::array<char, 32> raw{};
  static_assert(sizeof(notify) <= raw.size());
  std::memcpy(raw.data(), &notify, sizeof(notify));
  xcb_send_event(connection_, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, raw.data());
}

void ClipboardServer::DropTransfersTo(xcb_window_t requestor) {
  std::erase_if(transfers_, [&](const Transfer& t) { return t.requestor == requestor; });
}

}  // namespace quorvels
