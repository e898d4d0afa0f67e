#pragma once
#include <span>
#include <string_view>

namespace quorvels {

// --snapshot FILE.png [--size WxH] [--passes N] [--seed S]: renders off screen and writes the
// PNG. Returns the exit status: 0, 2 for a bad command line, 1 when rendering or writing fails
// (each failure one line on stderr).
int RunSnapshotMode(std::span<const std::string_view> args);

}  // namespace quorvels
