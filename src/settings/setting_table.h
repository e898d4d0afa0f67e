#pragma once
// The eleven settings, each once: its name in the store, its command-line word, the range
// that is kept, its default and the dialog's label for its control. LoadSettings repairs by
// it, the command-line overrides check by it, the dialog's bars take their ranges and labels
// from it, and the xscreensaver hack entry is checked against it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace quorvels {

// In the order of the dialog's bars (bar i edits setting i), then the clear-screen list and
// the scheme.
enum class SettingId : std::size_t {
  kSpeed,
  kWiggliness,
  kSmoothness,
  kMinSize,
  kMaxSize,
  kMinGrain,
  kMaxGrain,
  kMinContrast,
  kMaxContrast,
  kClearFreq,
  kScheme,
};

struct SettingInfo {
  const char* name;    // the store's value name
  const char* option;  // the command-line word without its dashes; empty for the scheme
  // The range a stored value is kept in and an option's value must be in; an upper bound's
  // stored value is kept at or above its lower bound too. Both 0 for the scheme, a name.
  int16_t low;
  int16_t high;
  const char* default_text;  // read when the store has no value, and what a repair writes
  const char* label;         // the dialog's caption beside its control
};

inline constexpr std::array<SettingInfo, 11> kSettingTable{{
    {"Speed", "speed", 1, 9, "5", "&Draw Speed:"},
    {"Wiggliness", "wiggliness", 2, 6, "4", "&Wiggliness:"},
    {"Smoothness", "smoothness", 5, 24, "12", "&Smoothness:"},
    {"MinSize", "min-size", 4, 141, "8", "M&inimum:"},
    {"MaxSize", "max-size", 4, 141, "70", "M&aximum:"},
    {"MinGrain", "min-grain", 1, 23, "3", "Mi&nimum:"},
    {"MaxGrain", "max-grain", 1, 23, "13", "Ma&ximum:"},
    {"MinContrast", "min-contrast", 1, 23, "2", "Minim&um:"},
    {"MaxContrast", "max-contrast", 1, 23, "11", "Maximu&m:"},
    {"ClearFreq", "clear-freq", 0, 5, "3", "&Clear Screen:"},
    {"Scheme", "", 0, 0, "Sampler", "Sc&heme:"},
}};

constexpr const SettingInfo& Setting(SettingId id) {
  return kSettingTable.at(static_cast<std::size_t>(id));
}

// A numeric setting's default as a number.
constexpr int16_t DefaultValue(SettingId id) {
  int16_t value = 0;
  for (const char* c = Setting(id).default_text; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') throw std::logic_error("not a numeric setting");
    value = static_cast<int16_t>(value * 10 + (*c - '0'));
  }
  return value;
}

}  // namespace quorvels
