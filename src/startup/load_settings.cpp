// TEMPORARY stand-in until the real LoadSettings lands on main: reads the eleven values and
// publishes them, falling back to the default for a text outside its range. It repairs
// nothing in the store. Dropped at the merge that brings the real one.
#include "startup/load_settings.h"

#include <string>

#include "startup/text_number.h"

namespace quorvels {
namespace {

int16_t Read(SettingsStore& store, const char* name, int16_t fallback, int16_t lower,
             int16_t upper) {
  const std::string text =
      store.ReadSetting(kStoreApplication, kStoreSection, name, std::to_string(fallback));
  const auto n = TextToInt32(text);
  if (!n || *n < lower || *n > upper) return fallback;
  return static_cast<int16_t>(*n);
}

}  // namespace

void LoadSettings(Settings& s, SettingsStore& store) {
  s.Speed = Read(store, "Speed", 5, 1, 9);
  s.StepDelay = (10 - s.Speed) * (10 - s.Speed) * (10 - s.Speed);
  s.Wiggliness = Read(store, "Wiggliness", 4, 2, 6);
  s.ClearFreq = Read(store, "ClearFreq", 3, 0, 5);
  s.SweepSteps = static_cast<int16_t>(5 * Read(store, "Smoothness", 12, 5, 24));
  s.MinSize = Read(store, "MinSize", 8, 4, 141);
  s.MaxSize = Read(store, "MaxSize", s.MinSize <= 70 ? 70 : s.MinSize, s.MinSize, 141);
  s.MinGrain = Read(store, "MinGrain", 3, 1, 23);
  s.MaxGrain = Read(store, "MaxGrain", s.MinGrain <= 13 ? 13 : s.MinGrain, s.MinGrain, 23);
  s.MinContrast = Read(store, "MinContrast", 2, 1, 23);
  s.MaxContrast =
      Read(store, "MaxContrast", s.MinContrast <= 11 ? 11 : s.MinContrast, s.MinContrast, 23);
  s.SchemeName = store.ReadSetting(kStoreApplication, kStoreSection, "Scheme", "Sampler");
}

}  // namespace quorvels
