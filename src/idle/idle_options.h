#pragma once
// The idle watcher's command line: --idle [--wait SECONDS]
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace quorvels {

inline constexpr uint32_t kIdleDefaultWaitSeconds = 600;
// A day: longer than any desktop's own blank delay.
inline constexpr uint32_t kIdleMaxWaitSeconds = 86400;

// The mode and its options, for --help.
inline constexpr std::string_view kIdleUsage =
    "\n"
    "Idle watcher, the saver of any Linux desktop:\n"
    "  --idle [--wait SECONDS]\n"
    "                  start the saver (/s) once the session has had no input for SECONDS\n"
    "                  (default 600, 1-86400), unless a player or the desktop inhibits it;\n"
    "                  one watcher per session; it never locks the screen\n"
    "  --idle --stop   end this session's idle watcher\n";

struct IdleOptions {
  uint32_t wait_seconds = kIdleDefaultWaitSeconds;
  bool stop = false;  // end the session's watcher instead
};

// The arguments after "--idle". On a bad command line, the error is one line for stderr.
std::variant<IdleOptions, std::string> ParseIdleOptions(std::span<const std::string_view> args);

}  // namespace quorvels
