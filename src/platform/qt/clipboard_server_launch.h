#pragma once
#include <chrono>
#include <cstdint>
#include <span>
#include <string>

namespace quorvels {

// Starts our own executable as "--serve-clipboard" in a session of its own, with no file of
// ours left open in it, and hands it the PNG on its stdin. Returns once the server reports
// that it owns the clipboard (true), or when it fails or the timeout passes (false, with the
// reason in *error). Never waits on the server beyond that.
bool LaunchClipboardServer(std::span<const uint8_t> png, std::chrono::milliseconds timeout,
                           std::string* error, const std::string& executable = "/proc/self/exe");

}  // namespace quorvels
