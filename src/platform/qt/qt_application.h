#pragma once
// Starting the toolkit the way the program needs it: on X11, one image pixel per device pixel,
// and the application name recorded as the windows' X11 class.
#include <xcb/xcb.h>

#include <QApplication>
#include <memory>
#include <string>

namespace quorvels::qt {

inline constexpr const char* kApplicationName = "SCRNSAVE:quorvels";

enum class ToolkitPlatform {
  kX11,      // xcb: everything, X11 windows of other programs included
  kWayland,  // Qt's Wayland platform, for the dialog in a Wayland session without X
  // No display connection (the offscreen platform), for a mode that shows no window and talks
  // to the display server on a connection of its own: the toolkit then cannot end the process
  // on that server's loss before the mode says so.
  kNoDisplay,
};

// Null, with the reason in `error`, when the display cannot be opened.
std::unique_ptr<QApplication> StartToolkit(const char* program_name, std::string& error,
                                           ToolkitPlatform platform = ToolkitPlatform::kX11);

// The toolkit's own X connection, which every X request of ours shares. On Wayland it is a
// connection in error, on which every request does nothing and no reply comes: the X11 parts
// of the backend then find no other windows and change nothing.
xcb_connection_t* ToolkitConnection();

// While one lives, a process that ends with its X connection broken says so in one line on
// stderr. The toolkit ends the process itself (exit status 1) when it finds the server gone,
// past every handler of ours, so the line is written at exit. Make it after the toolkit and
// end it before: it reads the toolkit's connection. A null connection watches nothing.
class ServerLossNotice {
 public:
  explicit ServerLossNotice(xcb_connection_t* connection);
  ~ServerLossNotice();
  ServerLossNotice(const ServerLossNotice&) = delete;
  ServerLossNotice& operator=(const ServerLossNotice&) = delete;

 private:
  // Xlib's handler type, spelled out so that this header needs no Xlib.
  int (*previous_io_handler_)(struct _XDisplay*) = nullptr;
};

// The same on Qt's Wayland platform, which ends the process itself (status 1) when it finds
// the compositor gone: the line comes from its last warning, or at exit when the compositor
// takes no new connection either. Make it after the toolkit and end it before; with `watch`
// false it watches nothing.
class CompositorLossNotice {
 public:
  explicit CompositorLossNotice(bool watch);
  ~CompositorLossNotice();
  CompositorLossNotice(const CompositorLossNotice&) = delete;
  CompositorLossNotice& operator=(const CompositorLossNotice&) = delete;
};

}  // namespace quorvels::qt
