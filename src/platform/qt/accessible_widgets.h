#pragma once
// What assistive tools (a screen reader, through the toolkit's AT-SPI bridge) read of the
// program's own widgets, where the toolkit's stock interfaces say something else than the
// window shows: the application's name, the dialog's role, the picture windows inside a
// form, and the bars, whose widgets run negated when Min is their larger end.
namespace quorvels::qt {

// The name assistive tools list the application under; the X11 class stays the program's
// title, which the desktop's tools look for.
inline constexpr const char* kAccessibleApplicationName = "Quorvels";

// Installs the toolkit factory of these interfaces, once; the application object exists.
void InstallAccessibleWidgets();

}  // namespace quorvels::qt
