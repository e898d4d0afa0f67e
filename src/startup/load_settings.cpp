// TEMPORARY until the settings loader lands: publishes the defaults without touching the
// store. Dropped at the merge that brings the real one.
#include "startup/load_settings.h"

namespace quorvels {

void LoadSettings(Settings& settings, SettingsStore& /*store*/) {
  settings.Speed = 5;
  settings.StepDelay = 125;
  settings.Wiggliness = 4;
  settings.ClearFreq = 3;
  settings.SweepSteps = 60;
  settings.MinSize = 8;
  settings.MaxSize = 70;
  settings.MinGrain = 3;
  settings.MaxGrain = 13;
  settings.MinContrast = 2;
  settings.MaxContrast = 11;
  settings.SchemeName = "Sampler";
}

}  // namespace quorvels
