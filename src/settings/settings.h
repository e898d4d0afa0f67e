#pragma once
// The process-wide settings shared by the renderer and the configuration dialog. They start
// zeroed; LoadSettings publishes repaired values from the store.
#include <cstdint>
#include <string>

namespace quorvels {

struct Settings {
  int32_t StepDelay = 0;   // (10 - Speed)^3 milliseconds between sweep steps
  int16_t Speed = 0;       // 1..9
  int16_t Wiggliness = 0;  // 2..6; the curves have degree Wiggliness + 1
  int16_t SweepSteps = 0;  // 5 x Smoothness, 25..120
  int16_t MinSize = 0;
  int16_t MaxSize = 0;
  int16_t MinGrain = 0;
  int16_t MaxGrain = 0;
  int16_t MinContrast = 0;
  int16_t MaxContrast = 0;
  bool RestartPending = false;
  int16_t ClearFreq = 0;  // 0 never .. 5 every pass
  std::string SchemeName;
};

// Where every setting and scheme lives in the store.
inline constexpr const char* kStoreApplication = "Morwick";
inline constexpr const char* kStoreSection = "quorvels";

}  // namespace quorvels
