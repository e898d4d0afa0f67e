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
};

// Null, with the reason in `error`, when the display cannot be opened.
std::unique_ptr<QApplication> StartToolkit(const char* program_name, std::string& error,
                                           ToolkitPlatform platform = ToolkitPlatform::kX11);

// The toolkit's own X connection, which every X request of ours shares. On Wayland it is a
// connection in error, on which every request does nothing and no reply comes: the X11 parts
// of the backend then find no other windows and change nothing.
xcb_connection_t* ToolkitConnection();

}  // namespace quorvels::qt
