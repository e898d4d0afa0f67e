// Settings from the command line: how each option's value is read, how the overrides sit over
// the stored settings, and that a host run keeps them through every reload without writing.
#include "settings/setting_overrides.h"

#include <gtest/gtest.h>

#include <string>

#include "saver_fixture.h"
#include "startup/main_dispatch.h"
#include "startup/program.h"

namespace quorvels {
namespace {

TEST(SettingOption, EachSettingHasOneOptionWithItsRange) {
  const struct {
    const char* word;
    std::optional<int16_t> SettingOverrides::*value;
    int16_t low;
    int16_t high;
  } cases[] = {
      {"--speed", &SettingOverrides::Speed, 1, 9},
      {"-wiggliness", &SettingOverrides::Wiggliness, 2, 6},
      {"--smoothness", &SettingOverrides::Smoothness, 5, 24},
      {"-clear-freq", &SettingOverrides::ClearFreq, 0, 5},
      {"--min-size", &SettingOverrides::MinSize, 4, 141},
      {"--max-size", &SettingOverrides::MaxSize, 4, 141},
      {"--min-grain", &SettingOverrides::MinGrain, 1, 23},
      {"-max-grain", &SettingOverrides::MaxGrain, 1, 23},
      {"--min-contrast", &SettingOverrides::MinContrast, 1, 23},
      {"--max-contrast", &SettingOverrides::MaxContrast, 1, 23},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    const SettingOption* option = FindSettingOption(c.word);
    ASSERT_NE(option, nullptr);
    for (const int16_t inside : {c.low, c.high}) {
      SettingOverrides overrides;
      EXPECT_EQ(SetSettingOption(*option, c.word, std::to_string(inside), overrides), "");
      EXPECT_EQ(overrides.*c.value, inside);
    }
    for (const int outside : {c.low - 1, c.high + 1}) {
      SettingOverrides overrides;
      EXPECT_EQ(SetSettingOption(*option, c.word, std::to_string(outside), overrides),
                std::string(c.word) + " " + std::to_string(outside) + ": out of range (" +
                    std::to_string(c.low) + " to " + std::to_string(c.high) + ")");
      EXPECT_FALSE(overrides.*c.value);
    }
  }
  EXPECT_EQ(SettingOptions().size(), std::size(cases));
}

TEST(SettingOption, OnlyTheOptionWordsAndWholeNumbersCount) {
  for (const char* word : {"speed", "---speed", "--Speed", "--speed=5", "-", "--", "/speed"}) {
    EXPECT_EQ(FindSettingOption(word), nullptr) << word;
  }
  const SettingOption& speed = *FindSettingOption("--speed");
  const std::pair<const char*, std::optional<int16_t>> values[] = {
      {"7", 7},
      {"+7", 7},
      {"07", 7},
      {"7.0", std::nullopt},
      {"7x", std::nullopt},
      {"x", std::nullopt},
      {"", std::nullopt},
      {"++7", std::nullopt},
      {"-", std::nullopt},
      {" 7", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const auto& [text, expected] : values) {
    SettingOverrides overrides;
    const std::string error = SetSettingOption(speed, "--speed", text, overrides);
    EXPECT_EQ(overrides.Speed, expected) << '"' << text << '"';
    EXPECT_EQ(error.empty(), expected.has_value()) << error;
    if (!expected) {
      EXPECT_EQ(error.rfind(std::string("--speed ") + text + ": ", 0), 0u) << error;
    }
  }
}

Settings Loaded() {
  Settings s;
  s.StepDelay = 125;
  s.Speed = 5;
  s.Wiggliness = 4;
  s.SweepSteps = 60;
  s.MinSize = 8;
  s.MaxSize = 70;
  s.MinGrain = 3;
  s.MaxGrain = 13;
  s.MinContrast = 2;
  s.MaxContrast = 11;
  s.ClearFreq = 3;
  s.SchemeName = "Sampler";
  return s;
}

TEST(ApplySettingOverrides, SetsTheGivenValuesAndTheDerivedOnes) {
  SettingOverrides o;
  o.Speed = 9;
  o.Smoothness = 24;
  o.Wiggliness = 6;
  o.ClearFreq = 0;
  o.MinGrain = 5;
  Settings s = Loaded();
  s.RestartPending = true;
  ApplySettingOverrides(o, s);
  EXPECT_EQ(s.Speed, 9);
  EXPECT_EQ(s.StepDelay, 1);
  EXPECT_EQ(s.SweepSteps, 120);
  EXPECT_EQ(s.Wiggliness, 6);
  EXPECT_EQ(s.ClearFreq, 0);
  EXPECT_EQ(s.MinGrain, 5);
  // What was not given stays as loaded.
  EXPECT_EQ(s.MaxGrain, 13);
  EXPECT_EQ(s.MinSize, 8);
  EXPECT_EQ(s.MaxContrast, 11);
  EXPECT_TRUE(s.RestartPending);
  EXPECT_EQ(s.SchemeName, "Sampler");

  Settings untouched = Loaded();
  untouched.MinSize = 90;  // a pair of the dialog's own, out of order, is not repaired here
  ApplySettingOverrides(SettingOverrides{}, untouched);
  EXPECT_EQ(untouched.MinSize, 90);
  EXPECT_EQ(untouched.MaxSize, 70);
}

TEST(ApplySettingOverrides, AGivenBoundTakesTheStoredOtherBoundAlong) {
  const struct {
    std::optional<int16_t> min_size, max_size;
    int16_t expected_min = 0, expected_max = 0;
  } cases[] = {
      {100, std::nullopt, 100, 100},  // above the stored 70
      {std::nullopt, 6, 6, 6},        // below the stored 8
      {20, 30, 20, 30},
      {30, 30, 30, 30},
      {std::nullopt, 141, 8, 141},
  };
  for (const auto& c : cases) {
    SettingOverrides o;
    o.MinSize = c.min_size;
    o.MaxSize = c.max_size;
    Settings s = Loaded();
    ApplySettingOverrides(o, s);
    EXPECT_EQ(s.MinSize, c.expected_min);
    EXPECT_EQ(s.MaxSize, c.expected_max);
  }
}

TEST(CheckSettingOverrides, ACrossedPairGivenWholeIsRefused) {
  SettingOverrides o;
  o.MinGrain = 9;
  o.MaxGrain = 9;
  EXPECT_EQ(CheckSettingOverrides(o), "");
  o.MinContrast = 12;
  o.MaxContrast = 11;
  EXPECT_EQ(CheckSettingOverrides(o), "--min-contrast 12 is above --max-contrast 11");
  SettingOverrides sizes;
  sizes.MinSize = 100;
  sizes.MaxSize = 50;
  EXPECT_EQ(CheckSettingOverrides(sizes), "--min-size 100 is above --max-size 50");
}

// A host's preview run: the stored settings are loaded (and a bad one repaired) at every start
// of the renderer, and the overrides sit over them each time, never written to the store.
TEST(SettingOverridesInARun, HoldThroughEveryReloadAndAreNeverWritten) {
  testing::SaverProcess p("/p 4096");
  for (const auto& [name, text] : {std::pair{"Speed", "3"}, std::pair{"MaxSize", "70"},
                                   std::pair{"Wiggliness", "x"}, std::pair{"ClearFreq", "1"}}) {
    p.store.WriteSetting(kStoreApplication, kStoreSection, name, text);
  }
  p.store.ClearLog();
  p.app.overrides.Speed = 9;
  p.app.overrides.MinSize = 100;
  p.app.overrides.Wiggliness = 6;

  const auto run_preview_until = [&p](int32_t destroy_at) {
    const WindowHandle host =
        p.sim.desktop.AddForeignWindow("preview area", {0, 0, 152, 112}, {0, 0, 152, 112});
    p.app.argument_text = "/p " + std::to_string(host);
    p.At(destroy_at, [&p, host] { p.sim.desktop.DestroyWindow(host); });
    EXPECT_EQ(RunApp(p.app, ProgramModes(), p.err), 0);
  };
  run_preview_until(5000);
  EXPECT_EQ(p.err.str(), "");
  EXPECT_EQ(p.app.settings.Speed, 9);
  EXPECT_EQ(p.app.settings.StepDelay, 1);
  EXPECT_EQ(p.app.settings.MinSize, 100);
  EXPECT_EQ(p.app.settings.MaxSize, 100);
  EXPECT_EQ(p.app.settings.Wiggliness, 6);
  EXPECT_EQ(p.app.settings.ClearFreq, 1);  // from the store
  // The one write is the repair of the stored text; the overrides are not in the store.
  std::vector<std::string> writes;
  for (const std::string& entry : p.store.Log()) {
    if (entry.rfind("write ", 0) == 0) writes.push_back(entry);
  }
  EXPECT_EQ(writes, std::vector<std::string>{"write Wiggliness=4"});
  EXPECT_EQ(p.store.ReadSetting(kStoreApplication, kStoreSection, "Speed", ""), "3");
  EXPECT_EQ(p.store.ReadSetting(kStoreApplication, kStoreSection, "MaxSize", ""), "70");

  // The store changes between two runs: the next run loads it and the overrides win again.
  p.store.WriteSetting(kStoreApplication, kStoreSection, "Speed", "1");
  p.store.WriteSetting(kStoreApplication, kStoreSection, "ClearFreq", "5");
  p.app.settings = Settings{};
  run_preview_until(p.sim.clock.TickCount() + 5000);
  EXPECT_EQ(p.app.settings.Speed, 9);
  EXPECT_EQ(p.app.settings.StepDelay, 1);
  EXPECT_EQ(p.app.settings.MaxSize, 100);
  EXPECT_EQ(p.app.settings.ClearFreq, 5);
}

// A host's preview while another process shows the settings dialog: this process has no live
// values of its own, so it draws with the stored ones (and the overrides over them) rather
// than with the zeroes of its start.
TEST(SettingOverridesInARun, AnotherProcesssDialogDoesNotLeaveThePreviewUnloaded) {
  testing::SaverProcess p("/p 4096");
  p.store.WriteSetting(kStoreApplication, kStoreSection, "Speed", "2");
  const WindowHandle host =
      p.sim.desktop.AddForeignWindow("preview area", {0, 0, 152, 112}, {0, 0, 152, 112});
  ASSERT_EQ(host, 4096);
  p.sim.desktop.AddForeignWindow("Quorvels Configure", {0, 0, 10, 10});
  p.app.overrides.MinSize = 50;
  p.At(5000, [&p, host] { p.sim.desktop.DestroyWindow(host); });
  EXPECT_EQ(RunApp(p.app, ProgramModes(), p.err), 0);
  EXPECT_EQ(p.err.str(), "");
  EXPECT_EQ(p.app.settings.Speed, 2);
  EXPECT_EQ(p.app.settings.StepDelay, 512);
  EXPECT_EQ(p.app.settings.SweepSteps, 60);
  EXPECT_EQ(p.app.settings.MinSize, 50);
  EXPECT_EQ(p.app.settings.MaxSize, 70);
  EXPECT_GT(p.random.Draws(), 2500);  // at least one patch tile of 50 by 50 was made
}

}  // namespace
}  // namespace quorvels
