#pragma once
// The command line of the off-screen renderer:
//   --snapshot FILE.png [--size WxH] [--passes N] [--seed S]
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace quorvels {

inline constexpr int32_t kSnapshotDefaultWidth = 1920;
inline constexpr int32_t kSnapshotDefaultHeight = 1080;
// Ten passes cover most of a full-HD picture with the default settings without yet burying the
// first bands under later ones.
inline constexpr int32_t kSnapshotDefaultPasses = 10;
inline constexpr int32_t kSnapshotMaxSide = 16384;
// 8K UHD: the renderer keeps three images of this size.
inline constexpr int64_t kSnapshotMaxPixels = int64_t{7680} * 4320;
inline constexpr int32_t kSnapshotMaxPasses = 100000;

// The mode and its options, for --help.
inline constexpr std::string_view kSnapshotUsage =
    "\n"
    "Off screen, no display needed:\n"
    "  --snapshot FILE.png [--size WxH] [--passes N] [--seed S]\n"
    "                  draw N passes (default 10, up to 100000) on a WxH picture (default\n"
    "                  1920x1080, each side up to 16384, 7680x4320 pixels in all) with the\n"
    "                  stored settings and write it as a PNG; the same seed (0-4294967295),\n"
    "                  size, passes and settings give the same file\n";

struct SnapshotOptions {
  std::string file;
  int32_t width = kSnapshotDefaultWidth;
  int32_t height = kSnapshotDefaultHeight;
  int32_t passes = kSnapshotDefaultPasses;
  std::optional<uint32_t> seed;  // none: a fresh seed each run
};

// The arguments after "--snapshot". On a bad command line, the error is one line for stderr.
std::variant<SnapshotOptions, std::string> ParseSnapshotOptions(
    std::span<const std::string_view> args);

}  // namespace quorvels
