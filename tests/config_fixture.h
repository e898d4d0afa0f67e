/*
 * Lets a test seed the in-memory store, load the dialog through the app and read back what the
 * dialog shows and what it stored. Values have to go in through Store before Open, which loads the
 * dialog and finds it among the app's forms.
 */
#pragma once
// A configuration dialog on the sim backend with an in-memory store.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "config/config_mode.h"
#include "config/quorvels_cfg.h"
#include "platform/sim/sim_platform.h"
#include "platform/store/memory_store.h"
#include "settings/app.h"

namespace quorvels::testing {

class ConfigDialogTest : public ::testing::Test {
 protected:
  void Store(const std::string& name, const std::string& text) {
    store.WriteSetting(kStoreApplication, kStoreSection, name, text);
  }
  std::string Stored(const std::string& name) {
    return store.ReadSetting(kStoreApplication, kStoreSection, name, "(missing)");
  }
  // Names of every stored value that is not a setting, in store order.
  std::vector<std::string> StoredSchemes() const {
    std::vector<std::string> names;
    for (const auto& e : store.Entries()) {
      // Length alone separates the two kinds: a setting such as "17" is shorter than the 14
      // characters of a scheme.
      if (e.text.size() == 14) names.push_back(e.name);
    }
    return names;
  }

  std::shared_ptr<quorvelsCfg> Open() {
    LoadConfigDialog(app);
    auto cfg = app.forms.Find<quorvelsCfg>();
    // Records a failure but still returns the null pointer, since ASSERT_NE cannot be used in a
    // function that returns a value.
    EXPECT_NE(cfg, nullptr);
    return cfg;
  }

  static std::vector<std::string> Entries(const ComboBox& list) {
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(list.ListCount()));
    for (int i = 0; i < list.ListCount(); ++i) names.push_back(list.List(i));
    return names;
  }
  static std::vector<std::string> ListNames(const quorvelsCfg& cfg) {
    return Entries(cfg.SchemeList);
  }
  static std::array<int, 6> BoundBars(const quorvelsCfg& cfg) {
    std::array<int, 6> values{};
    // Bars 3 to 8 come in the order of BoundSettings, minimum before maximum, so the two arrays
    // compare directly.
    for (std::size_t b = 0; b < values.size(); ++b) values[b] = cfg.SettingScrl.at(b + 3).Value();
    return values;
  }
  std::array<int, 6> BoundSettings() const {
    const Settings& s = app.settings;
    return {s.MinSize, s.MaxSize, s.MinGrain, s.MaxGrain, s.MinContrast, s.MaxContrast};
  }
  static std::string RangeCaption(const quorvelsCfg& cfg, int i) {
    return cfg.SettingRange.at(static_cast<std::size_t>(i)).Caption();
  }

  // app is built from the platform and the store, so both must be declared before it.
  sim::SimPlatform sim;
  MemoryStore store;
  App app{sim.platform, store};
};

}  // namespace quorvels::testing
