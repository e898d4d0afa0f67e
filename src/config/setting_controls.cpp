// The nine setting bars and the clear-screen list of quorvelsCfg: every change goes into the
// shared settings at once, and the bound pairs keep each lower bound at or below its upper one.
#include <string>

#include "base/numbers.h"
#include "config/quorvels_cfg.h"

namespace quorvels {
namespace {

using cfg_layout::kFirstBoundBar;

// The setting each bound bar edits, bars 3 to 8.
constexpr std::array<int16_t Settings::*, 6> kBoundSettings{
    &Settings::MinSize,  &Settings::MaxSize,     &Settings::MinGrain,
    &Settings::MaxGrain, &Settings::MinContrast, &Settings::MaxContrast};

int16_t Settings::*BoundSetting(int bar) {
  return kBoundSettings.at(static_cast<std::size_t>(bar - kFirstBoundBar));
}

// Lower bars are 3, 5 and 7; each is paired with the bar after it.
bool IsLowerBar(int bar) { return (bar - kFirstBoundBar) % 2 == 0; }

}  // namespace

void quorvelsCfg::SettingScrlChange(int i) {
  VScrollBar& bar = SettingScrl.at(static_cast<std::size_t>(i));
  const int16_t value = bar.Value();
  SettingLbl.at(static_cast<std::size_t>(i)).SetCaption(std::to_string(value));
  Settings& s = app_.settings;
  switch (i) {
    case 0:
      s.Speed = value;
      s.StepDelay = (10 - value) * (10 - value) * (10 - value);
      return;
    case 1:
      s.Wiggliness = value;
      s.RestartPending = true;
      return;
    case 2:
      s.SweepSteps = CheckedMul16(value, 5);
      s.RestartPending = true;
      return;
    default:
      break;
  }
  s.*BoundSetting(i) = value;
  const int p = IsLowerBar(i) ? i + 1 : i - 1;
  VScrollBar& partner = SettingScrl.at(static_cast<std::size_t>(p));
  // The partner's value moves into its new range before the range narrows, so narrowing
  // never has to clamp it. Min is a bar's upper end, Max its lower end.
  if (IsLowerBar(i)) {
    if (partner.Value() < value) partner.SetValue(value);
    partner.SetMax(value);
  } else {
    if (partner.Value() > value) partner.SetValue(value);
    partner.SetMin(value);
  }
  SettingRange.at(static_cast<std::size_t>(p))
      .SetCaption("(" + std::to_string(partner.LowerEnd()) + " - " +
                  std::to_string(partner.UpperEnd()) + ")");
  partner.SetShownRange(partner.LowerEnd(), partner.UpperEnd());
  // The bounds on screen no longer match a named scheme.
  if (!LoadingScheme) SchemeList.SetListIndex(ComboBox::kNoSelection);
}

void quorvelsCfg::SettingScrlGotFocus(int i) {
  Label& label = SettingLbl.at(static_cast<std::size_t>(i));
  Desktop& desktop = platform().desktop;
  label.SetBackColor(desktop.GetSysColor(SystemColor::kHighlight));
  label.SetForeColor(desktop.GetSysColor(SystemColor::kHighlightText));
  LastDigitTick = 0;
  TypedValue = 0;
}

void quorvelsCfg::SettingScrlLostFocus(int i) {
  Label& label = SettingLbl.at(static_cast<std::size_t>(i));
  Desktop& desktop = platform().desktop;
  label.SetBackColor(desktop.GetSysColor(SystemColor::kWindowBackground));
  label.SetForeColor(desktop.GetSysColor(SystemColor::kWindowText));
}

// Digits typed within half a second of each other make one number; a number above the bar's
// upper end is dropped, one below its lower end is kept for the next digit but not applied.
void quorvelsCfg::SettingScrlKeyPress(int i, int16_t ascii) {
  if (ascii < '0' || ascii > '9') return;
  VScrollBar& bar = SettingScrl.at(static_cast<std::size_t>(i));
  const int32_t t = platform().clock.TickCount();
  const int32_t d = ascii - '0';
  const int32_t lower = bar.LowerEnd();
  const int32_t upper = bar.UpperEnd();
  if (TickDiff(t, LastDigitTick) < 500) {
    const int32_t candidate = TypedValue * 10 + d;
    if (candidate <= upper) {
      TypedValue = candidate;
      if (candidate >= lower) bar.SetValue(static_cast<int16_t>(candidate));
    }
  } else {
    TypedValue = d;
    if (d >= lower && d <= upper) bar.SetValue(static_cast<int16_t>(d));
  }
  LastDigitTick = t;
}

void quorvelsCfg::ClearFreqListClick() {
  const int index = ClearFreqList.ListIndex();
  if (index != ComboBox::kNoSelection) app_.settings.ClearFreq = static_cast<int16_t>(index);
}

// Widening only, so no value moves and no change handling runs; the coupled limits and the
// range captions are renewed by the bars set afterwards.
void quorvelsCfg::OpenBoundRanges() {
  for (std::size_t b = kFirstBoundBar; b < SettingScrl.size(); ++b) {
    VScrollBar& bar = SettingScrl.at(b);
    bar.SetMax(kSettingTable.at(b).low);
    bar.SetMin(kSettingTable.at(b).high);
  }
}

void quorvelsCfg::SetBoundBarsFromSettings() {
  // Taken before any bar moves: setting a lower bar can push its partner, and with it the
  // partner's setting, before that setting has been read.
  std::array<int16_t, kBoundSettings.size()> stored{};
  for (std::size_t b = 0; b < stored.size(); ++b) {
    stored.at(b) = app_.settings.*kBoundSettings.at(b);
  }
  OpenBoundRanges();
  for (std::size_t b = 0; b < stored.size(); ++b) {
    SettingScrl.at(b + kFirstBoundBar).SetValue(stored.at(b));
  }
}

}  // namespace quorvels
