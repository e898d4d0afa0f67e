#pragma once
// The desktops that keep the session's inhibits themselves, asked over the session bus:
// GNOME's session manager (IsInhibited, the idle flag), and KDE's power management, to which
// Plasma's own org.freedesktop.ScreenSaver hands its inhibits (HasInhibition of the screen's
// settings).
#include <memory>

#include "platform/ui/desktop_inhibit.h"

namespace quorvels::dbus {

// The one of this session's desktop; `found` false where neither runs yet, and then each
// question looks for them again.
std::unique_ptr<DesktopInhibit> FindDesktopInhibit(bool& found);

}  // namespace quorvels::dbus
