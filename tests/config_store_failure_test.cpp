// The dialog's writes when the store refuses them (a full disk, a read-only folder, a held
// lock): OK, Save Scheme and Delete Scheme show the reason in an error box, write nothing, and
// leave the dialog as it was, so that the user can try again or cancel.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "config/scheme_catalog.h"
#include "config_fixture.h"
#include "file_size_limit.h"
#include "platform/posix/file_store.h"
#include "temp_folder.h"

namespace quorvels::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFull = "/home/u/.config/Morwick/quorvels.ini: cannot write: No space left";

const std::vector<std::string> kDefaultNames{"Fabric",  "Organic",   "Felt",   "Small",
                                             "Granite", "Carpet",    "Subtle", "Brocade",
                                             "Sampler", "Full Range"};

std::vector<std::string> Without(std::vector<std::string> names, const std::string& gone) {
  std::erase(names, gone);
  return names;
}

std::vector<std::string> With(std::vector<std::string> names, const std::string& added) {
  names.push_back(added);
  return names;
}

std::array<int, 9> Bars(const quorvelsCfg& cfg) {
  std::array<int, 9> values{};
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = cfg.SettingScrl.at(i).Value();
  return values;
}

std::vector<std::string> Contents(const MemoryStore& store) {
  std::vector<std::string> out;
  for (const auto& e : store.Entries()) out.push_back(e.name + "=" + e.text);
  return out;
}

TEST_F(ConfigDialogTest, AnOKTheStoreRefusesIsShownAndTheDialogStaysAsItWas) {
  Store("Speed", "3");
  auto cfg = Open();
  cfg->SettingScrl[0].SetValue(7);
  cfg->SettingScrl[6].SetValue(17);  // clears the scheme choice
  cfg->ClearFreqList.Choose(5);
  const std::array<int, 9> bars = Bars(*cfg);
  const std::vector<std::string> stored = Contents(store);

  store.FailWrites(kFull);
  cfg->OKBtn.Click();
  ASSERT_EQ(sim.desktop.MessageBoxes().size(), 1u);
  EXPECT_EQ(sim.desktop.MessageBoxes()[0].text, kFull);
  EXPECT_EQ(sim.desktop.MessageBoxes()[0].title, "Settings not saved");
  EXPECT_EQ(sim.desktop.MessageBoxes()[0].style, kMsgBoxErrorOk);
  EXPECT_TRUE(cfg->IsLoaded());
  EXPECT_EQ(app.forms.Count(), 1u);
  EXPECT_EQ(Bars(*cfg), bars);
  EXPECT_EQ(cfg->ClearFreqList.ListIndex(), 5);
  EXPECT_EQ(app.settings.Speed, 7);
  EXPECT_EQ(Contents(store), stored);

  // The disk has room again: the same OK writes the eleven values and closes.
  store.FailWrites(std::nullopt);
  cfg->OKBtn.Click();
  EXPECT_FALSE(cfg->IsLoaded());
  EXPECT_EQ(store.Entries().size(), 11u);
  EXPECT_EQ(Stored("Speed"), "7");
  EXPECT_EQ(Stored("MaxGrain"), "17");
  EXPECT_EQ(Stored("ClearFreq"), "5");
  EXPECT_EQ(Stored("Scheme"), "");
  EXPECT_EQ(sim.desktop.MessageBoxes().size(), 1u);
}

// Save and Delete while the built-in schemes are not stored yet: one batch with the defaults.
struct SchemeButtonCase {
  const char* what;
  int chosen;  // the entry chosen before the button
  std::function<void(sim::SimDesktop&, quorvelsCfg&)> press;
  const char* title;
  std::vector<std::string> stored_after_retry;
  int chosen_after_retry;
};

void PrintTo(const SchemeButtonCase& c, std::ostream* os) { *os << c.what; }

const SchemeButtonCase kSchemeButtons[] = {
    {"Save", 4,
     [](sim::SimDesktop& desktop, quorvelsCfg& cfg) {
       desktop.QueueInputBoxAnswer("Mine");
       cfg.SaveSchemeBtn.Click();
     },
     "Scheme not saved", With(kDefaultNames, "Mine"), 10},
    {"Delete", 2,
     [](sim::SimDesktop& desktop, quorvelsCfg& cfg) {
       desktop.QueueMessageBoxAnswer(kMsgBoxAnswerYes);
       cfg.DeleteSchemeBtn.Click();
     },
     "Scheme not deleted", Without(kDefaultNames, "Felt"), ComboBox::kNoSelection},
};

class SchemeButtonFailureTest : public ConfigDialogTest,
                                public ::testing::WithParamInterface<SchemeButtonCase> {};

TEST_P(SchemeButtonFailureTest, TheStoreRefusingShowsTheErrorAndKeepsTheCatalog) {
  const SchemeButtonCase& c = GetParam();
  auto cfg = Open();
  cfg->SchemeList.Choose(c.chosen);
  store.FailWrites(kFull);
  c.press(sim.desktop, *cfg);
  ASSERT_FALSE(sim.desktop.MessageBoxes().empty());
  const sim::SimMessageBoxCall& box = sim.desktop.MessageBoxes().back();
  EXPECT_EQ(box.text, kFull);
  EXPECT_EQ(box.title, c.title);
  EXPECT_EQ(box.style, kMsgBoxErrorOk);
  EXPECT_TRUE(cfg->IsLoaded());
  EXPECT_EQ(ListNames(*cfg), kDefaultNames);
  EXPECT_EQ(cfg->SchemeList.ListIndex(), c.chosen);
  EXPECT_TRUE(cfg->DeleteSchemeBtn.Enabled());
  EXPECT_TRUE(store.Entries().empty());

  store.FailWrites(std::nullopt);
  c.press(sim.desktop, *cfg);
  EXPECT_EQ(StoredSchemes(), c.stored_after_retry);
  EXPECT_EQ(ListNames(*cfg), c.stored_after_retry);
  EXPECT_EQ(cfg->SchemeList.ListIndex(), c.chosen_after_retry);
  if (c.chosen_after_retry != ComboBox::kNoSelection) {
    // The failed attempt took no index: the new scheme's code is the eleventh.
    EXPECT_EQ(cfg->SchemeList.ItemData(c.chosen_after_retry), 11);
  }
}

INSTANTIATE_TEST_SUITE_P(Buttons, SchemeButtonFailureTest, ::testing::ValuesIn(kSchemeButtons),
                         [](const auto& info) { return std::string(info.param.what); });

// The same on the real file store with a file that cannot grow by ten schemes: the file is
// left byte for byte as it was, not with some of the defaults in it.
class FileStoreDialogTest : public ::testing::TestWithParam<SchemeButtonCase> {
 protected:
  static std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  TempFolder folder;
  FileStore store{folder.path()};
  fs::path file = store.FilePath(kStoreApplication, kStoreSection);
  sim::SimPlatform sim;
  App app{sim.platform, store};
};

TEST_P(FileStoreDialogTest, AFullDiskLeavesTheFileAsItWas) {
  const SchemeButtonCase& c = GetParam();
  store.WriteSetting(kStoreApplication, kStoreSection, "Speed", "7");
  const std::string before = Slurp(file);
  LoadConfigDialog(app);
  auto cfg = app.forms.Find<quorvelsCfg>();
  ASSERT_NE(cfg, nullptr);
  cfg->SchemeList.Choose(c.chosen);
  {
    FileSizeLimit limit(before.size() + 40);  // room for one scheme, not for ten
    c.press(sim.desktop, *cfg);
  }
  ASSERT_FALSE(sim.desktop.MessageBoxes().empty());
  const sim::SimMessageBoxCall& box = sim.desktop.MessageBoxes().back();
  EXPECT_EQ(box.title, c.title);
  EXPECT_EQ(box.style, kMsgBoxErrorOk);
  EXPECT_NE(box.text.find(file.string()), std::string::npos) << box.text;
  EXPECT_NE(box.text.find("File too large"), std::string::npos) << box.text;
  EXPECT_EQ(Slurp(file), before);
  EXPECT_TRUE(cfg->IsLoaded());
  std::vector<std::string> listed;
  listed.reserve(kDefaultNames.size());
  for (int i = 0; i < cfg->SchemeList.ListCount(); ++i) listed.push_back(cfg->SchemeList.List(i));
  EXPECT_EQ(listed, kDefaultNames);

  c.press(sim.desktop, *cfg);
  std::vector<std::string> stored;
  auto values = store.OpenForEnumeration(kStoreApplication, kStoreSection);
  ASSERT_NE(values, nullptr);
  for (int j = 0; j < values->Count(); ++j) {
    EnumeratedValue v;
    if (values->Value(j, v) && !IsSettingName(v.name)) stored.push_back(v.name);
  }
  EXPECT_EQ(stored, c.stored_after_retry);
  cfg->CancelBtn.Click();
}

INSTANTIATE_TEST_SUITE_P(Buttons, FileStoreDialogTest, ::testing::ValuesIn(kSchemeButtons),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace quorvels::testing
