#pragma once
// Starting the toolkit the way the program needs it: on X11, one image pixel per device pixel,
// and the application name recorded as the windows' X11 class.
#include <xcb/xcb.h>

#include <QApplication>
#include <memory>
#include <string>

namespace quorvels::qt {

inline constexpr const char* kApplicationName = "SCRNSAVE:quorvels";

// Null, with the reason in `error`, when no X display can be opened.
std::unique_ptr<QApplication> StartToolkit(const char* program_name, std::string& error);

// The toolkit's own X connection, which every X request of ours shares.
xcb_connection_t* ToolkitConnection();

}  // namespace quorvels::qt
