/*
 * Tries the possible sources of the settings root in order and returns the first usable one,
 * without checking that the folder exists.
 */
#include "platform/posix/store_root.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/store/settings_store.h"

namespace quorvels {

std::filesystem::path DefaultStoreRoot() {
  // A relative XDG_CONFIG_HOME is invalid and ignored, as the base-directory rules ask.
  if (const char* config = std::getenv("XDG_CONFIG_HOME");
      config && *config && std::filesystem::path(config).is_absolute()) {
    return config;
  }
  // An empty HOME counts as unset; it would otherwise give the relative path ".config".
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".config";
  }
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);  // NOLINT(google-runtime-int)
  // sysconf gives -1 when the system names no limit, and 16384 bytes are then used.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry gives 0 with found left null, so both are tested. The entry's strings
  // lie in buffer.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && *found->pw_dir) {
    return std::filesystem::path(found->pw_dir) / ".config";
  }
  throw StoreError("settings store: no home folder known (set HOME or XDG_CONFIG_HOME)");
}

}  // namespace quorvels
