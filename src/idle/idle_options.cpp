/*
 * Turns the arguments after "--idle" into an IdleOptions, or into text for the first error found.
 * The loop judges arguments one by one; the clash of --stop with --wait is checked after it, so
 * their order does not matter.
 */
#include "idle/idle_options.h"

#include <optional>

namespace quorvels {
namespace {

// Plain decimal digits only: "3s" or "1e3" is a typing error here, not a number.
std::optional<uint32_t> Seconds(std::string_view text) {
  // At most nine digits, leading zeros included, keeps the value at or below 999999999, so the
  // uint32_t sum below cannot wrap.
  if (text.empty() || text.size() > 9) return std::nullopt;
  uint32_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  return value;
}

}  // namespace

std::variant<IdleOptions, std::string> ParseIdleOptions(std::span<const std::string_view> args) {
  IdleOptions options;
  bool wait_given = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--stop") {
      options.stop = true;
      continue;
    }
    if (arg != "--wait") return "--idle: unknown option " + std::string(arg);
    if (wait_given) return std::string("--idle: --wait given twice");
    if (i + 1 >= args.size()) return std::string("--idle: --wait needs a number of seconds");
    // Consumes the number too, so "--wait --stop" fails as a bad number instead of setting stop.
    const std::string_view text = args[++i];
    const std::optional<uint32_t> seconds = Seconds(text);
    if (!seconds || *seconds < 1 || *seconds > kIdleMaxWaitSeconds) {
      return "--idle: --wait takes whole seconds from 1 to " + std::to_string(kIdleMaxWaitSeconds) +
             ", not " + std::string(text);
    }
    options.wait_seconds = *seconds;
    wait_given = true;
  }
  if (options.stop && wait_given) return std::string("--idle: --stop takes no --wait");
  return options;
}

}  // namespace quorvels
