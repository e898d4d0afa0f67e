#pragma once
// The password-change mode on the Linux desktops: there the screen locker, not the saver,
// keeps the password, so the mode says who does and ends normally.
#include <cstdint>

namespace quorvels::posix {

// Tells the user on standard error who manages the password; returns 0, the mode's success.
int32_t ReportNoSaverPassword();

}  // namespace quorvels::posix
