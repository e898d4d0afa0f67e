#pragma once
// Plain X11 queries and requests on any client's windows, through the toolkit's own xcb
// connection so that they are ordered with its requests. Every request that can fail on a
// window another client may destroy at any moment is checked here, so its error comes back to
// the caller instead of being reported on the terminal.
#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvels::qt {

struct WindowGeometry {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
};

class X11Windows {
 public:
  explicit X11Windows(xcb_connection_t* connection);

  xcb_connection_t* connection() const { return connection_; }
  xcb_window_t Root() const { return root_; }

  bool Exists(xcb_window_t window);
  std::optional<WindowGeometry> Geometry(xcb_window_t window);
  // The parent in the window tree (the root for a top-level window); nullopt when the window
  // does not exist.
  std::optional<xcb_window_t> Parent(xcb_window_t window);
  // The window's title: _NET_WM_NAME (UTF-8) when set, otherwise WM_NAME.
  std::optional<std::string> Title(xcb_window_t window);

  // The application windows of every client, topmost first: children of the root, and below a
  // window manager's frames the client windows inside them.
  std::vector<xcb_window_t> ClientWindows();
  // The frame or window that is a direct child of the root and holds the window.
  xcb_window_t TopLevelAncestor(xcb_window_t window);

  // Raises the window's top-level frame above its siblings.
  void Raise(xcb_window_t window);
  // Asks the window manager to activate the window; where no manager handles that request,
  // gives the window the input focus directly.
  void Activate(xcb_window_t window);
  // A window manager runs (its check window is valid) and lists _NET_ACTIVE_WINDOW as
  // supported.
  bool ManagerActivates();
  // Reparents at the given position; false when either window is gone.
  bool Reparent(xcb_window_t window, xcb_window_t parent, int16_t x, int16_t y);
  // Adds structure events (destruction among them) to what this client hears of the window.
  bool WatchStructure(xcb_window_t window);
  // Grabs the pointer for the window; false when another client holds it, or the window is
  // not viewable.
  bool GrabPointer(xcb_window_t window);
  // Adds `events` (an X event mask) to what this client hears of the window.
  bool AddEvents(xcb_window_t window, uint32_t events);

  xcb_atom_t Atom(std::string_view name);

 private:
  std::optional<std::string> TextProperty(xcb_window_t window, xcb_atom_t property,
                                          xcb_atom_t type);
  bool HasProperty(xcb_window_t window, xcb_atom_t property);
  // The 32-bit values of a property of the given type; empty when it is not set.
  std::vector<uint32_t> Values(xcb_window_t window, xcb_atom_t property, xcb_atom_t type);
  std::vector<xcb_window_t> Children(xcb_window_t window);
  // The first window at or below `window`, down to `depth` levels, that carries WM_STATE.
  std::optional<xcb_window_t> FindClient(xcb_window_t window, int depth);
  // True when the void request succeeded; its error, if any, is dropped here.
  bool Check(xcb_void_cookie_t cookie);

  xcb_connection_t* connection_;
  xcb_window_t root_ = 0;
};

}  // namespace quorvels::qt
