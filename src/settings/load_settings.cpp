#include "settings/load_settings.h"

#include <cstddef>
#include <optional>
#include <string>

#include "base/numbers.h"
#include "base/text_number.h"

namespace quorvels {
namespace {

// One numeric setting: how its text is read, checked and repaired.
struct NumericRule {
  const char* name;
  const char* default_text;
  std::size_t min_length;
  std::size_t max_length;
  const char* replacement;  // always out of range, so a text of wrong length is repaired
  int32_t low;              // ignored when the lower bound is the setting loaded just before
  int32_t high;
  const char* repair;
};

// Reads the setting, writes a repair when its text is malformed or out of range, and returns
// the valid number. A lower bound of `low_from_previous` replaces rule.low, and a repair then
// uses that bound's decimal text when it is above rule.repair's number.
int16_t LoadNumber(SettingsStore& store, const NumericRule& rule,
                   std::optional<int16_t> low_from_previous = std::nullopt) {
  std::string text =
      store.ReadSetting(kStoreApplication, kStoreSection, rule.name, rule.default_text);
  const std::size_t length = CharacterCount(text);
  if (length < rule.min_length || length > rule.max_length) text = rule.replacement;

  const int32_t low = low_from_previous.value_or(rule.low);
  const std::optional<int32_t> number = TextToInt32(text);
  if (number && *number >= low && *number <= rule.high) return static_cast<int16_t>(*number);

  std::string repair = rule.repair;
  if (low_from_previous && *low_from_previous > *TextToInt32(repair)) {
    repair = std::to_string(*low_from_previous);
  }
  store.WriteSetting(kStoreApplication, kStoreSection, rule.name, repair);
  return RoundToInt16(TextToNumber(repair));
}

constexpr NumericRule kSpeed{"Speed", "5", 1, 1, "0", 1, 9, "5"};
constexpr NumericRule kWiggliness{"Wiggliness", "4", 1, 1, "0", 2, 6, "4"};
constexpr NumericRule kClearFreq{"ClearFreq", "3", 1, 1, "9", 0, 5, "3"};
constexpr NumericRule kSmoothness{"Smoothness", "12", 1, 2, "0", 5, 24, "12"};
constexpr NumericRule kMinSize{"MinSize", "8", 1, 3, "0", 4, 141, "8"};
constexpr NumericRule kMaxSize{"MaxSize", "70", 1, 3, "0", 0, 141, "70"};
constexpr NumericRule kMinGrain{"MinGrain", "3", 1, 2, "0", 1, 23, "3"};
constexpr NumericRule kMaxGrain{"MaxGrain", "13", 1, 2, "0", 0, 23, "13"};
constexpr NumericRule kMinContrast{"MinContrast", "2", 1, 2, "0", 1, 23, "2"};
constexpr NumericRule kMaxContrast{"MaxContrast", "11", 1, 2, "0", 0, 23, "11"};

}  // namespace

void LoadSettings(Settings& settings, SettingsStore& store) {
  // The order matters: each upper bound is checked against the lower bound loaded before it.
  settings.Speed = LoadNumber(store, kSpeed);
  const int32_t slowness = 10 - settings.Speed;
  settings.StepDelay = slowness * slowness * slowness;
  settings.Wiggliness = LoadNumber(store, kWiggliness);
  settings.ClearFreq = LoadNumber(store, kClearFreq);
  settings.SweepSteps = CheckedMul16(5, LoadNumber(store, kSmoothness));
  settings.MinSize = LoadNumber(store, kMinSize);
  settings.MaxSize = LoadNumber(store, kMaxSize, settings.MinSize);
  settings.MinGrain = LoadNumber(store, kMinGrain);
  settings.MaxGrain = LoadNumber(store, kMaxGrain, settings.MinGrain);
  settings.MinContrast = LoadNumber(store, kMinContrast);
  settings.MaxContrast = LoadNumber(store, kMaxContrast, settings.MinContrast);
  settings.SchemeName = store.ReadSetting(kStoreApplication, kStoreSection, "Scheme", "Sampler");
}

}  // namespace quorvels
