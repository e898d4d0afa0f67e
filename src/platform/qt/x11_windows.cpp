/*
 * Asks the X server about windows and changes them, waiting for the server's answer to each
 * request. The calls build on each other: titles and the search for client windows rest on
 * property reads and tree queries, and raising rests on the walk up to the root's child. A window
 * can vanish between two requests, so a failed query becomes an empty or false result rather than
 * an error to handle. The root window found at construction is the starting point for listing
 * clients, the end of the walk upwards and the address of messages to the window manager.
 */
#include "platform/qt/x11_windows.h"

#include <algorithm>
#include <memory>

#include "platform/qt/xcb_reply.h"

namespace quorvels::qt {
namespace {

// xcb hands out replies and errors allocated with malloc.

constexpr uint32_t kSourcePager = 2;  // _NET_ACTIVE_WINDOW request on the user's behalf

}  // namespace

X11Windows::X11Windows(xcb_connection_t* connection) : connection_(connection) {
  const xcb_setup_t* setup = xcb_get_setup(connection_);
  if (setup == nullptr) return;  // no X server (the dialog on Wayland): no windows to find
  // Takes the root of the first screen; further screens of the server are not looked at.
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
  if (it.rem > 0) root_ = it.data->root;
}

bool X11Windows::Check(xcb_void_cookie_t cookie) {
  // Waits until the server has dealt with the request, so a checked call costs a round trip; null
  // means it succeeded. The cookie has to come from a _checked request variant.
  XcbReply<xcb_generic_error_t> error(xcb_request_check(connection_, cookie));
  return !error;
}

xcb_atom_t X11Windows::Atom(std::string_view name) { return InternAtom(connection_, name); }

bool X11Windows::Exists(xcb_window_t window) {
  if (window == 0) return false;
  // xcb hands over the error of a failed query through this pointer and leaves it to the caller to
  // free. The holder below does that, although the reply alone decides the result.
  xcb_generic_error_t* raw_error = nullptr;
  XcbReply<xcb_get_window_attributes_reply_t> reply(xcb_get_window_attributes_reply(
      connection_, xcb_get_window_attributes(connection_, window), &raw_error));
  XcbReply<xcb_generic_error_t> error(raw_error);
  return reply != nullptr;
}

std::optional<WindowGeometry> X11Windows::Geometry(xcb_window_t window) {
  if (window == 0) return std::nullopt;
  xcb_generic_error_t* raw_error = nullptr;
  XcbReply<xcb_get_geometry_reply_t> reply(
      xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), &raw_error));
  XcbReply<xcb_generic_error_t> error(raw_error);
  if (!reply) return std::nullopt;
  // The position is relative to the parent, so for a client inside a frame it is the offset within
  // that frame. The size leaves out the window's border.
  return WindowGeometry{reply->x, reply->y, reply->width, reply->height};
}

std::optional<xcb_window_t> X11Windows::Parent(xcb_window_t window) {
  if (window == 0) return std::nullopt;
  xcb_generic_error_t* raw_error = nullptr;
  XcbReply<xcb_query_tree_reply_t> reply(
      xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), &raw_error));
  XcbReply<xcb_generic_error_t> error(raw_error);
  if (!reply) return std::nullopt;
  // The root has no parent and yields a set value of 0, distinct from the nullopt of a failed
  // query; TopLevelAncestor checks for both.
  return reply->parent;
}

std::vector<xcb_window_t> X11Windows::Children(xcb_window_t window) {
  xcb_generic_error_t* raw_error = nullptr;
  XcbReply<xcb_query_tree_reply_t> reply(
      xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), &raw_error));
  XcbReply<xcb_generic_error_t> error(raw_error);
  if (!reply) return {};
  const xcb_window_t* children = xcb_query_tree_children(reply.get());
  // The list lies inside the reply, which is freed on return, so it is copied out.
  return {children, children + xcb_query_tree_children_length(reply.get())};
}

std::optional<std::string> X11Windows::TextProperty(xcb_window_t window, xcb_atom_t property,
                                                    xcb_atom_t type) {
  if (property == XCB_ATOM_NONE) return std::nullopt;
  xcb_generic_error_t* raw_error = nullptr;
  // The length counts 32-bit units: at most 1024 * 4 = 4096 bytes are read, and a longer text is
  // cut off there.
  XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection_, xcb_get_property(connection_, 0, window, property, type, 0, 1024), &raw_error));
  XcbReply<xcb_generic_error_t> error(raw_error);
  // A property that is not set answers with type None rather than an error. Format 8 means single
  // bytes; 16- and 32-bit items would not read as text.
  if (!reply || reply->type == XCB_ATOM_NONE || reply->format != 8) return std::nullopt;
  const char* data = static_cast<const char*>(xcb_get_property_value(reply.get()));
  return std::string(data, static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

bool X11Windows::HasProperty(xcb_window_t window, xcb_atom_t property) {
  if (property == XCB_ATOM_NONE) return false;
  xcb_generic_error_t* raw_error = nullptr;
  // Asks for zero length, since the type in the reply already tells whether the property is set.
  XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection_, xcb_get_property(connection_, 0, window, property, XCB_ATOM_ANY, 0, 0),
      &raw_error));
  XcbReply<xcb_generic_error_t> error(raw_error);
  return reply && reply->type != XCB_ATOM_NONE;
}

std::optional<std::string> X11Windows::Title(xcb_window_t window) {
  static const xcb_atom_t net_wm_name = Atom("_NET_WM_NAME");
  static const xcb_atom_t utf8 = Atom("UTF8_STRING");
  if (auto title = TextProperty(window, net_wm_name, utf8)) return title;
  // WM_NAME is Latin-1 by the book; widen it to UTF-8 so titles compare alike.
  auto latin1 = TextProperty(window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY);
  if (!latin1) return std::nullopt;
  std::string utf8_text;
  for (unsigned char c : *latin1) {
    if (c < 0x80) {
      utf8_text.push_back(static_cast<char>(c));
    } else {
      // Two bytes are enough for 0x80 to 0xFF: 0xE9 gives 0xC0 | 3 = 0xC3 and then 0x80 | 0x29 =
      // 0xA9.
      utf8_text.push_back(static_cast<char>(0xC0 | (c >> 6)));
      utf8_text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return utf8_text;
}

// Goes depth first and tests a window before its children. Window managers set WM_STATE on the
// clients they manage, which tells a client from the frame around it. Each window visited costs
// round trips, so the depth bounds the work; at 0 only the window itself is tested.
std::optional<xcb_window_t> X11Windows::FindClient(xcb_window_t window, int depth) {
  static const xcb_atom_t wm_state = Atom("WM_STATE");
  if (HasProperty(window, wm_state)) return window;
  if (depth == 0) return std::nullopt;
  for (xcb_window_t child : Children(window)) {
    if (auto client = FindClient(child, depth - 1)) return client;
  }
  return std::nullopt;
}

std::vector<xcb_window_t> X11Windows::ClientWindows() {
  std::vector<xcb_window_t> clients;
  const std::vector<xcb_window_t> top = Children(root_);
  // The tree lists children bottom to top; the topmost match wins, as a search by title
  // expects.
  for (auto it = top.rbegin(); it != top.rend(); ++it) {
    // A window manager's frame holds the client two or three levels down; without one, or for
    // windows it does not manage, the child of the root is the client itself.
    clients.push_back(FindClient(*it, 3).value_or(*it));
  }
  return clients;
}

xcb_window_t X11Windows::TopLevelAncestor(xcb_window_t window) {
  xcb_window_t current = window;
  // Each step is a separate query and the tree may change in between, so the bound ends the walk
  // in any case. When a query fails, the last window reached is returned, which for a vanished
  // window is the window itself.
  for (int guard = 0; guard < 64; ++guard) {
    const std::optional<xcb_window_t> parent = Parent(current);
    if (!parent || *parent == root_ || *parent == 0) return current;
    current = *parent;
  }
  return current;
}

void X11Windows::Raise(xcb_window_t window) {
  const uint32_t above = XCB_STACK_MODE_ABOVE;
  // Stacking orders siblings only, so raising a client inside its frame would not lift it above
  // other applications. With no sibling named, Above means the top of the stack.
  Check(xcb_configure_window_checked(connection_, TopLevelAncestor(window),
                                     XCB_CONFIG_WINDOW_STACK_MODE, &above));
}

std::vector<uint32_t> X11Windows::Values(xcb_window_t window, xcb_atom_t property,
                                         xcb_atom_t type) {
  constexpr uint32_t kMaxValues = 1024;
  XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection_, xcb_get_property(connection_, 0, window, property, type, 0, kMaxValues),
      nullptr));
  // On a type mismatch the server answers with the real type and no data, so both the type and the
  // 32-bit format must match before the bytes are read as values.
  if (!reply || reply->format != 32 || reply->type != type) return {};
  const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  // The length is in bytes: 12 bytes make 3 values.
  const auto count = static_cast<std::size_t>(xcb_get_property_value_length(reply.get()) / 4);
  return {values, values + count};
}

// Reads everything afresh on each call, so a manager that started, ended or was replaced meanwhile
// is taken into account.
bool X11Windows::ManagerActivates() {
  const xcb_atom_t check = Atom("_NET_SUPPORTING_WM_CHECK");
  const std::vector<uint32_t> manager = Values(root_, check, XCB_ATOM_WINDOW);
  // A check window left behind by a manager that is gone does not point to itself.
  if (manager.empty() || Values(manager.front(), check, XCB_ATOM_WINDOW) != manager) {
    return false;
  }
  const std::vector<uint32_t> supported = Values(root_, Atom("_NET_SUPPORTED"), XCB_ATOM_ATOM);
  return std::find(supported.begin(), supported.end(), Atom("_NET_ACTIVE_WINDOW")) !=
         supported.end();
}

void X11Windows::Activate(xcb_window_t window) {
  static const xcb_atom_t net_active = Atom("_NET_ACTIVE_WINDOW");
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  // This names the window to activate, not the receiver: the event is sent to the root, where the
  // substructure masks bring it to the window manager.
  message.window = window;
  message.type = net_active;
  message.data.data32[0] = kSourcePager;
  message.data.data32[1] = XCB_CURRENT_TIME;
  Check(xcb_send_event_checked(
      connection_, 0, root_,
      XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
      reinterpret_cast<const char*>(&message)));
  // A manager decides on the focus itself (it may refuse it, against focus stealing), and a
  // focus set past it would take its decision away. Without one nobody answers the message:
  // focus the window directly. An unmapped window refuses the focus, which is fine.
  if (ManagerActivates()) return;
  // With the PARENT mode, the focus moves to the closest viewable ancestor if this window later
  // stops being viewable.
  Check(xcb_set_input_focus_checked(connection_, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME));
}

bool X11Windows::Reparent(xcb_window_t window, xcb_window_t parent, int16_t x, int16_t y) {
  // The position is in the new parent's coordinates. The server unmaps a mapped window first and
  // maps it again afterwards, so whoever watches its structure sees both events.
  return Check(xcb_reparent_window_checked(connection_, window, parent, x, y));
}

bool X11Windows::WatchStructure(xcb_window_t window) {
  return AddEvents(window, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
}

bool X11Windows::AddEvents(xcb_window_t window, uint32_t events) {
  xcb_generic_error_t* raw_error = nullptr;
  XcbReply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
      connection_, xcb_get_window_attributes(connection_, window), &raw_error));
  XcbReply<xcb_generic_error_t> error(raw_error);
  if (!attributes) return false;
  // Setting the mask replaces all that this client had selected on the window, so the current mask
  // is merged in; otherwise events the toolkit selected over the same connection would stop.
  const uint32_t mask = attributes->your_event_mask | events;
  return Check(xcb_change_window_attributes_checked(connection_, window, XCB_CW_EVENT_MASK, &mask));
}

bool X11Windows::GrabPointer(xcb_window_t window) {
  // The events the toolkit asks for in its own grab without XInput 2.
  constexpr uint16_t kPointerEvents = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                      XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW |
                                      XCB_EVENT_MASK_LEAVE_WINDOW;
  // With owner_events at 0, pointer events are reported to the grab window even over this client's
  // other windows, and the async modes keep input flowing during the grab. A failed request leaves
  // the reply null and counts as a refusal.
  XcbReply<xcb_grab_pointer_reply_t> reply(xcb_grab_pointer_reply(
      connection_,
      xcb_grab_pointer(connection_, 0, window, kPointerEvents, XCB_GRAB_MODE_ASYNC,
                       XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
      nullptr));
  return reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
}

}  // namespace quorvels::qt
