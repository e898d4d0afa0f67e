// The snapshot mode's options against their documented grammar: one file name (not empty), and
// at most once each --size WxH (each side 1 to 16384, at most 7680 x 4320 pixels), --passes N
// (1 to 100000) and --seed S (0 to 4294967295), all in plain decimal digits. Exactly those
// command lines are accepted, with their values; every other one is an error on one line.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/snapshot_options.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/line_check.h"

namespace quorvels::fuzz {
namespace {

// Plain decimal digits whose value lies in [low, high], by their digits alone.
std::optional<uint64_t> Digits(std::string_view text, uint64_t low, uint64_t high) {
  if (text.empty()) return std::nullopt;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  while (text.size() > 1 && text.front() == '0') text.remove_prefix(1);
  if (text.size() > 10) return std::nullopt;  // every bound here has at most 10 digits
  uint64_t value = 0;
  for (const char c : text) value = value * 10 + static_cast<uint64_t>(c - '0');
  if (value < low || value > high) return std::nullopt;
  return value;
}

std::optional<SnapshotOptions> Reference(const std::vector<std::string_view>& args) {
  SnapshotOptions options;
  std::set<std::string_view> seen;
  bool have_file = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg.substr(0, 2) == "--") {
      if (!seen.insert(arg).second || i + 1 == args.size()) return std::nullopt;
      const std::string_view value = args[++i];
      if (arg == "--size") {
        const std::size_t x = value.find_first_of("xX");
        if (x == std::string_view::npos) return std::nullopt;
        const auto w = Digits(value.substr(0, x), 1, 16384);
        const auto h = Digits(value.substr(x + 1), 1, 16384);
        if (!w || !h || *w * *h > 7680u * 4320u) return std::nullopt;
        options.width = static_cast<int32_t>(*w);
        options.height = static_cast<int32_t>(*h);
      } else if (arg == "--passes") {
        const auto n = Digits(value, 1, 100000);
        if (!n) return std::nullopt;
        options.passes = static_cast<int32_t>(*n);
      } else if (arg == "--seed") {
        const auto s = Digits(value, 0, 4294967295u);
        if (!s) return std::nullopt;
        options.seed = static_cast<uint32_t>(*s);
      } else {
        return std::nullopt;
      }
    } else {
      if (have_file || arg.empty()) return std::nullopt;
      options.file = std::string(arg);
      have_file = true;
    }
  }
  if (!have_file) return std::nullopt;
  return options;
}

void Check(const std::vector<std::string_view>& args) {
  std::string shown;
  for (const auto arg : args) shown += Shown(arg) + " ";
  const auto parsed = ParseSnapshotOptions(args);
  const std::optional<SnapshotOptions> expected = Reference(args);
  if (const auto* error = std::get_if<std::string>(&parsed)) {
    FUZZ_CHECK(!expected.has_value(), shown + "refused: " + Shown(*error));
    FUZZ_CHECK(IsOneCleanLine(*error), shown + "gave the error " + Shown(*error));
    return;
  }
  const auto& options = std::get<SnapshotOptions>(parsed);
  FUZZ_CHECK(expected.has_value(), shown + "accepted");
  FUZZ_CHECK(options.file == expected->file && options.width == expected->width &&
                 options.height == expected->height && options.passes == expected->passes &&
                 options.seed == expected->seed,
             shown + "gave " + Shown(options.file) + " " + std::to_string(options.width) + "x" +
                 std::to_string(options.height) + " passes " + std::to_string(options.passes) +
                 " seed " + (options.seed ? std::to_string(*options.seed) : "none"));
}

}  // namespace
}  // namespace quorvels::fuzz

// The input is the arguments after --snapshot, separated by NUL bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> args;
  if (!bytes.empty()) {
    std::size_t start = 0;
    while (true) {
      const std::size_t end = bytes.find('\0', start);
      args.push_back(bytes.substr(start, end == std::string_view::npos ? end : end - start));
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
  }
  quorvels::fuzz::Check(args);
  return 0;
}
