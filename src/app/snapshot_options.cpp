/*
 * Turns the arguments after --snapshot into options, or into a one-line error text.
 * ParseSnapshotOptions walks the arguments once, left to right, and returns at the first mistake;
 * options and the file name may come in any order. Numbers go through ParseDecimal, which only
 * says whether the text is a number of that type, so each caller checks its own range. Options
 * that are not given keep the defaults of SnapshotOptions.
 */
#include "app/snapshot_options.h"

#include <charconv>
#include <set>

#include "base/quoted_text.h"

namespace quorvels {
namespace {

// Plain decimal digits only: no sign, blank or suffix.
template <typename T>
std::optional<T> ParseDecimal(std::string_view text) {
  // from_chars would take a minus sign for a signed type, so the first character must be a digit.
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Stopping before the end means a suffix, as in "10x"; a number too large for T sets the error.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::string> ParseSize(std::string_view text, SnapshotOptions& out) {
  // The split is at the first x, so "800x600x2" leaves "600x2" as the height, which ParseDecimal
  // refuses.
  const std::size_t x = text.find_first_of("xX");
  const std::string bad = "--size wants WIDTHxHEIGHT in pixels, each 1 to " +
                          std::to_string(kSnapshotMaxSide) + ", not " + QuotedForLine(text);
  if (x == std::string_view::npos) return bad;
  const auto w = ParseDecimal<int32_t>(text.substr(0, x));
  const auto h = ParseDecimal<int32_t>(text.substr(x + 1));
  if (!w || !h || *w < 1 || *h < 1 || *w > kSnapshotMaxSide || *h > kSnapshotMaxSide) return bad;
  // Both sides can be in range and the area still too large: 16384x2025 is exactly the limit of
  // 33177600 pixels, 16384x2026 is over it.
  if (int64_t{*w} * *h > kSnapshotMaxPixels) {
    return "--size " + QuotedForLine(text) + " is too large: at most " +
           std::to_string(kSnapshotMaxPixels) + " pixels";
  }
  out.width = *w;
  out.height = *h;
  return std::nullopt;
}

}  // namespace

std::variant<SnapshotOptions, std::string> ParseSnapshotOptions(
    std::span<const std::string_view> args) {
  SnapshotOptions options;
  std::set<std::string_view> seen;
  bool have_file = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg.starts_with("--")) {
      if (arg != "--size" && arg != "--passes" && arg != "--seed") {
        return "unknown option " + QuotedForLine(arg) + " (--size, --passes and --seed are known)";
      }
      // The name is a known one by now, so the messages can show it unquoted.
      if (!seen.insert(arg).second) return std::string(arg) + " given twice";
      if (i + 1 >= args.size()) return std::string(arg) + " needs a value";
      // The next argument is the value whatever it looks like: "--size --seed" complains of
      // "--seed" as a size.
      const std::string_view value = args[++i];
      if (arg == "--size") {
        if (auto error = ParseSize(value, options)) return *error;
      } else if (arg == "--passes") {
        const auto n = ParseDecimal<int32_t>(value);
        if (!n || *n < 1 || *n > kSnapshotMaxPasses) {
          return "--passes wants a whole number from 1 to " + std::to_string(kSnapshotMaxPasses) +
                 ", not " + QuotedForLine(value);
        }
        options.passes = *n;
      } else {
        const auto s = ParseDecimal<uint32_t>(value);
        if (!s) {
          return "--seed wants a whole number from 0 to 4294967295, not " + QuotedForLine(value);
        }
        options.seed = *s;
      }
    } else if (!have_file) {
      if (arg.empty()) return "the snapshot file name is empty";
      options.file = std::string(arg);
      have_file = true;
    } else {
      return "one snapshot file only, but " + QuotedForLine(arg) + " follows " +
             QuotedForLine(options.file);
    }
  }
  if (!have_file) {
    return "--snapshot needs a file name: --snapshot FILE.png [--size WxH] [--passes N] "
           "[--seed S]";
  }
  return options;
}

}  // namespace quorvels
