#include "settings/load_settings.h"

#include <cstddef>
#include <optional>
#include <string>

#include "base/numbers.h"
#include "base/text_number.h"
#include "settings/setting_table.h"

namespace quorvels {
namespace {

// How many digits the highest value has: a stored text with more is wrong whatever it says.
constexpr std::size_t DigitCount(int32_t value) {
  std::size_t digits = 1;
  for (; value >= 10; value /= 10) ++digits;
  return digits;
}

// Reads the setting, writes a repair (its default) when its text is malformed or out of
// range, and returns the valid number. A lower bound of `low_from_previous` replaces the
// table's, and a repair then uses that bound's decimal text when it is above the default.
int16_t LoadNumber(SettingsStore& store, SettingId id,
                   std::optional<int16_t> low_from_previous = std::nullopt) {
  const SettingInfo& setting = Setting(id);
  const std::string text =
      store.ReadSetting(kStoreApplication, kStoreSection, setting.name, setting.default_text);
  const std::size_t length = CharacterCount(text);
  if (length >= 1 && length <= DigitCount(setting.high)) {
    const int32_t low = low_from_previous.value_or(setting.low);
    const std::optional<int32_t> number = TextToInt32(text);
    if (number && *number >= low && *number <= setting.high) {
      return static_cast<int16_t>(*number);
    }
  }

  std::string repair = setting.default_text;
  if (low_from_previous && *low_from_previous > *TextToInt32(repair)) {
    repair = std::to_string(*low_from_previous);
  }
  store.WriteSetting(kStoreApplication, kStoreSection, setting.name, repair);
  return RoundToInt16(TextToNumber(repair));
}

}  // namespace

void LoadSettings(Settings& settings, SettingsStore& store) {
  using enum SettingId;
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
  const SettingInfo& scheme = Setting(kScheme);
  settings.SchemeName =
      store.ReadSetting(kStoreApplication, kStoreSection, scheme.name, scheme.default_text);
}

}  // namespace quorvels
