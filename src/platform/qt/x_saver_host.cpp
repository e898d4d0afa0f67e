#include "platform/qt/x_saver_host.h"

#include <cstdlib>
#include <cstring>

namespace quorvels::qt {

bool XScreenSaverDaemonRuns(xcb_connection_t* connection) {
  if (connection == nullptr || xcb_connection_has_error(connection) != 0) return false;
  constexpr const char* kAtom = "_SCREENSAVER_VERSION";
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(std::strlen(kAtom)), kAtom),
      nullptr);
  if (atom == nullptr) return false;
  const xcb_atom_t name = atom->atom;
  std::free(atom);                          // NOLINT(cppcoreguidelines-no-malloc): xcb's allocation
  if (name == XCB_ATOM_NONE) return false;  // never made: nobody ever set it
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (screen == nullptr) return false;
  xcb_get_property_reply_t* property = xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, screen->root, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 0),
      nullptr);
  if (property == nullptr) return false;
  const bool set = property->type != XCB_ATOM_NONE;
  std::free(property);  // NOLINT(cppcoreguidelines-no-malloc): xcb's allocation
  return set;
}

}  // namespace quorvels::qt
