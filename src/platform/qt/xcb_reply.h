#pragma once
// What xcb hands back (replies, errors, events) the caller frees with free(): owned here, for
// every file of the X11 backend and the clipboard holder alike.
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace quorvels {

struct XcbFree {
  void operator()(void* p) const { std::free(p); }  // NOLINT(cppcoreguidelines-no-malloc)
};

template <typename T>
using XcbReply = std::unique_ptr<T, XcbFree>;

// The atom of the name, created when the server has none yet; XCB_ATOM_NONE when the server
// gives no answer.
inline xcb_atom_t InternAtom(xcb_connection_t* connection, std::string_view name) {
  XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.data()),
      nullptr));
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

}  // namespace quorvels
