/*
 * Writes one fixed notice to standard error and returns 0 whether or not the write succeeded.
 */
#include "platform/posix/no_saver_password.h"

#include <cstdio>

namespace quorvels::posix {

int32_t ReportNoSaverPassword() {
  std::fputs(
      "quorvels: on this desktop the password is managed by the desktop's own screen locker; "
      "there is no screen-saver password to change\n",
      stderr);
  return 0;
}

}  // namespace quorvels::posix
