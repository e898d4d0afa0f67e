/*
 * Finds out whether a child of the root window carries the property that marks a running daemon.
 * The property's name is looked up first, which can settle the question without touching a window;
 * otherwise the children are listed and asked in one batch. A broken connection or a failed query
 * counts as no daemon.
 */
#include "platform/qt/x_saver_host.h"

#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

namespace quorvels::qt {
namespace {

// NOLINTBEGIN(cppcoreguidelines-no-malloc): xcb's allocations
xcb_atom_t ExistingAtom(xcb_connection_t* connection, const char* name) {
  // The 1 makes this a lookup only: an unknown name yields None. Creating the atom here would
  // defeat the caller's early return on later calls.
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(std::strlen(name)), name),
      nullptr);
  if (atom == nullptr) return XCB_ATOM_NONE;
  const xcb_atom_t value = atom->atom;
  std::free(atom);
  return value;
}

std::vector<xcb_window_t> Children(xcb_connection_t* connection, xcb_window_t root) {
  xcb_query_tree_reply_t* tree =
      xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
  if (tree == nullptr) return {};
  const std::span<const xcb_window_t> children(xcb_query_tree_children(tree),
                                               xcb_query_tree_children_length(tree));
  std::vector<xcb_window_t> windows(children.begin(), children.end());
  std::free(tree);
  return windows;
}
// NOLINTEND(cppcoreguidelines-no-malloc)

}  // namespace

bool XScreenSaverDaemonRuns(xcb_connection_t* connection) {
  if (connection == nullptr || xcb_connection_has_error(connection) != 0) return false;
  const xcb_atom_t version = ExistingAtom(connection, "_SCREENSAVER_VERSION");
  if (version == XCB_ATOM_NONE) return false;  // never made: no daemon ever ran here
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (screen == nullptr) return false;
  const std::vector<xcb_window_t> windows = Children(connection, screen->root);
  // All requests first, then the replies: one round trip for the lot.
  std::vector<xcb_get_property_cookie_t> cookies;
  cookies.reserve(windows.size());
  for (const xcb_window_t window : windows) {
    // Zero length is enough, since only the property's type is looked at.
    cookies.push_back(
        xcb_get_property(connection, 0, window, version, XCB_GET_PROPERTY_TYPE_ANY, 0, 0));
  }
  bool found = false;
  // Goes on after a hit, because each request sent has a reply to collect; those left over would
  // stay held in the connection.
  for (const xcb_get_property_cookie_t cookie : cookies) {
    xcb_get_property_reply_t* property = xcb_get_property_reply(connection, cookie, nullptr);
    if (property == nullptr) continue;  // a window that went meanwhile
    found = found || property->type != XCB_ATOM_NONE;
    std::free(property);  // NOLINT(cppcoreguidelines-no-malloc): xcb's allocation
  }
  return found;
}

}  // namespace quorvels::qt
