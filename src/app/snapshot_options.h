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
