/*
 * Checks option words and their values against the settings' table, collects them in a
 * SettingOverrides, and later lays them over loaded settings. A word is looked up first, its text
 * is then set through the option found, and the lower and upper bounds are compared once both may
 * have been given. Applying relies on that comparison having passed, and recomputes the values
 * derived from an overridden setting.
 */
#include "settings/setting_overrides.h"

#include <array>
#include <charconv>

#include "base/quoted_text.h"
#include "settings/setting_table.h"

namespace quorvels {
namespace {

using O = SettingOverrides;

// An option: its word and range from the settings' table. An upper bound's own lower limit is
// that of its lower bound; the pair's order is checked as a whole.
constexpr SettingOption Option(SettingId id, std::optional<int16_t> O::*value) {
  const SettingInfo& setting = Setting(id);
  return {setting.option, value, setting.low, setting.high};
}

constexpr std::array<SettingOption, 10> kOptions{{
    Option(SettingId::kSpeed, &O::Speed),
    Option(SettingId::kWiggliness, &O::Wiggliness),
    Option(SettingId::kSmoothness, &O::Smoothness),
    Option(SettingId::kClearFreq, &O::ClearFreq),
    Option(SettingId::kMinSize, &O::MinSize),
    Option(SettingId::kMaxSize, &O::MaxSize),
    Option(SettingId::kMinGrain, &O::MinGrain),
    Option(SettingId::kMaxGrain, &O::MaxGrain),
    Option(SettingId::kMinContrast, &O::MinContrast),
    Option(SettingId::kMaxContrast, &O::MaxContrast),
}};

// Ties one lower and upper bound together in both SettingOverrides and Settings, so the check and
// the apply step share one loop. All the value pointers within each struct have the same type, so
// a row that mixes two pairs would still compile.
struct BoundPair {
  std::optional<int16_t> O::*low_value;
  std::optional<int16_t> O::*high_value;
  int16_t Settings::*low;
  int16_t Settings::*high;
  SettingId low_id;
  SettingId high_id;
};

constexpr std::array<BoundPair, 3> kPairs{{
    {&O::MinSize, &O::MaxSize, &Settings::MinSize, &Settings::MaxSize, SettingId::kMinSize,
     SettingId::kMaxSize},
    {&O::MinGrain, &O::MaxGrain, &Settings::MinGrain, &Settings::MaxGrain, SettingId::kMinGrain,
     SettingId::kMaxGrain},
    {&O::MinContrast, &O::MaxContrast, &Settings::MinContrast, &Settings::MaxContrast,
     SettingId::kMinContrast, SettingId::kMaxContrast},
}};

std::string Range(const SettingOption& option) {
  return std::to_string(option.low) + " to " + std::to_string(option.high);
}

}  // namespace

std::span<const SettingOption> SettingOptions() { return kOptions; }

// The result points into kOptions, which lasts as long as the program, so the caller does not own
// it. The match is exact and case-sensitive.
const SettingOption* FindSettingOption(std::string_view word) {
  // Two dashes are tested first: "--speed" also starts with one dash, and removing only that would
  // leave "-speed", which matches no name.
  if (word.starts_with("--")) {
    word.remove_prefix(2);
  } else if (word.starts_with("-")) {
    word.remove_prefix(1);
  } else {
    return nullptr;
  }
  for (const SettingOption& option : kOptions) {
    if (word == option.name) return &option;
  }
  return nullptr;
}

std::string SetSettingOption(const SettingOption& option, std::string_view word,
                             std::string_view text, SettingOverrides& overrides) {
  const std::string given = ShownForLine(std::string(word) + " " + std::string(text));
  // Plain decimal digits with an optional sign: what a host writes for an integer control.
  std::string_view digits = text;
  if (digits.starts_with("+")) digits.remove_prefix(1);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Digits too large for 32 bits, such as "99999999999", still count as an integer: from_chars
  // consumes them all and reports result_out_of_range, so the message below speaks of the range.
  // "12x" fails here because end stops at the x.
  const bool is_integer = !digits.empty() && digits.front() != '+' &&
                          end == digits.data() + digits.size() &&
                          error != std::errc::invalid_argument;
  if (!is_integer) return given + ": not a whole number (" + Range(option) + ")";
  if (error == std::errc::result_out_of_range || value < option.low || value > option.high) {
    return given + ": out of range (" + Range(option) + ")";
  }
  // The bounds are int16_t themselves, so the cast loses nothing. A refused text returns earlier
  // and leaves the overrides as they were.
  overrides.*option.value = static_cast<int16_t>(value);
  return {};
}

std::string CheckSettingOverrides(const SettingOverrides& overrides) {
  for (const BoundPair& pair : kPairs) {
    const std::optional<int16_t>& low = overrides.*pair.low_value;
    const std::optional<int16_t>& high = overrides.*pair.high_value;
    // Equal bounds pass. A bound given alone is not judged here, since its partner comes from the
    // settings only when the overrides are applied.
    if (low && high && *low > *high) {
      return std::string("--") + Setting(pair.low_id).option + " " + std::to_string(*low) +
             " is above --" + Setting(pair.high_id).option + " " + std::to_string(*high);
    }
  }
  return {};
}

void ApplySettingOverrides(const SettingOverrides& overrides, Settings& settings) {
  if (overrides.Speed) {
    settings.Speed = *overrides.Speed;
    const int32_t slowness = 10 - settings.Speed;
    // Must follow Speed, or the old delay would stay: Speed 7 gives 3 * 3 * 3 = 27 ms.
    settings.StepDelay = slowness * slowness * slowness;
  }
  if (overrides.Wiggliness) settings.Wiggliness = *overrides.Wiggliness;
  // Settings keeps only the product, so Smoothness 12 becomes 60 steps; the option's upper limit
  // of 24 gives 120.
  if (overrides.Smoothness) settings.SweepSteps = static_cast<int16_t>(5 * *overrides.Smoothness);
  if (overrides.ClearFreq) settings.ClearFreq = *overrides.ClearFreq;
  for (const BoundPair& pair : kPairs) {
    const std::optional<int16_t>& low = overrides.*pair.low_value;
    const std::optional<int16_t>& high = overrides.*pair.high_value;
    if (!low && !high) continue;  // a pair of the store's or the dialog's own is left alone
    if (low) settings.*pair.low = *low;
    if (high) settings.*pair.high = *high;
    // Only one of the two can come from the store here: CheckSettingOverrides refuses a
    // crossed pair given whole.
    if (settings.*pair.low > settings.*pair.high) {
      // The bound from the command line wins. With only --max-size 6 over a stored MinSize of 8,
      // low is empty and MinSize drops to 6.
      if (low) {
        settings.*pair.high = settings.*pair.low;
      } else {
        settings.*pair.low = settings.*pair.high;
      }
    }
  }
}

}  // namespace quorvels
