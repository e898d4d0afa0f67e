#pragma once
// Settings given on the command line by a host that configures its savers that way: they
// replace the stored values for one run, after every LoadSettings, and are never written.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "settings/settings.h"

namespace quorvels {

struct SettingOverrides {
  std::optional<int16_t> Speed;
  std::optional<int16_t> Wiggliness;
  std::optional<int16_t> Smoothness;
  std::optional<int16_t> ClearFreq;
  std::optional<int16_t> MinSize;
  std::optional<int16_t> MaxSize;
  std::optional<int16_t> MinGrain;
  std::optional<int16_t> MaxGrain;
  std::optional<int16_t> MinContrast;
  std::optional<int16_t> MaxContrast;
};

// One option word, "--speed" (or "-speed"), and the setting it names.
struct SettingOption {
  const char* name;  // without its dashes
  std::optional<int16_t> SettingOverrides::*value;
  int16_t low;
  int16_t high;
};

// The ten options, in the order of the settings.
std::span<const SettingOption> SettingOptions();

// The option that `word` names, with one dash or two; null when it names none.
const SettingOption* FindSettingOption(std::string_view word);

// Sets the option's value from `text`, a decimal integer within the option's range. Returns an
// error message naming `word` and the text, empty when the value was taken.
std::string SetSettingOption(const SettingOption& option, std::string_view word,
                             std::string_view text, SettingOverrides& overrides);

// An error message when the command line gives a pair whose lower bound is above its upper
// one; empty otherwise.
std::string CheckSettingOverrides(const SettingOverrides& overrides);

// Puts the overrides over freshly loaded settings, with the derived StepDelay and SweepSteps.
// A bound that crosses the stored other bound of its pair takes that one along, so the pair
// stays ordered: --min-size 100 over a stored MaxSize of 70 runs with both at 100.
void ApplySettingOverrides(const SettingOverrides& overrides, Settings& settings);

}  // namespace quorvels
