// The settings' table against what else states the same facts in words: the xscreensaver hack
// entry, whose sliders and list must offer exactly each setting's range and default (the
// entry's end-to-end test checks the same through the program's answers), and --help.
#include "settings/setting_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "startup/host_arguments.h"
#include "startup/program.h"

namespace quorvels {
namespace {

using Attributes = std::map<std::string, std::string>;

// The attributes of every <tag .../> element of the text, in order.
std::vector<Attributes> Elements(const std::string& text, const std::string& tag) {
  std::vector<Attributes> out;
  const std::regex element("<" + tag + R"(\s([^>]*?)/>)");
  const std::regex attribute(R"(([-_a-zA-Z]+)="([^"]*)\")");
  for (std::sregex_iterator e(text.begin(), text.end(), element), end; e != end; ++e) {
    const std::string inner = (*e)[1];
    Attributes attributes;
    for (std::sregex_iterator a(inner.begin(), inner.end(), attribute); a != end; ++a) {
      attributes[(*a)[1]] = (*a)[2];
    }
    out.push_back(attributes);
  }
  return out;
}

std::string HackEntry() {
  std::ifstream in(std::string(QUORVELS_SOURCE_DIR) + "/data/xscreensaver/quorvels.xml");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(SettingTable, EachNumericDefaultLiesInItsRange) {
  for (std::size_t i = 0; i < kSettingTable.size(); ++i) {
    const auto id = static_cast<SettingId>(i);
    if (id == SettingId::kScheme) continue;
    SCOPED_TRACE(Setting(id).name);
    EXPECT_LE(Setting(id).low, DefaultValue(id));
    EXPECT_LE(DefaultValue(id), Setting(id).high);
  }
}

TEST(SettingTable, TheHackEntrysSlidersOfferEachRangeAndDefault) {
  const std::string entry = HackEntry();
  ASSERT_FALSE(entry.empty());
  std::map<std::string, Attributes> sliders;
  for (const Attributes& number : Elements(entry, "number")) {
    sliders[number.at("arg")] = number;
  }
  std::size_t checked = 0;
  for (std::size_t i = 0; i < kSettingTable.size(); ++i) {
    const auto id = static_cast<SettingId>(i);
    if (id == SettingId::kScheme || id == SettingId::kClearFreq) continue;
    const SettingInfo& setting = Setting(id);
    SCOPED_TRACE(setting.name);
    const auto slider = sliders.find(std::string("--") + setting.option + " %");
    ASSERT_NE(slider, sliders.end());
    EXPECT_EQ(slider->second.at("low"), std::to_string(setting.low));
    EXPECT_EQ(slider->second.at("high"), std::to_string(setting.high));
    EXPECT_EQ(slider->second.at("default"), setting.default_text);
    ++checked;
  }
  EXPECT_EQ(sliders.size(), checked) << "a slider for no setting";
}

// The clear-screen list: one entry per value of the range, in order; the default's entry
// passes nothing, so the program's own default applies.
TEST(SettingTable, TheHackEntrysClearScreenListIsTheRangeWithTheDefaultPlain) {
  const SettingInfo& clear = Setting(SettingId::kClearFreq);
  const std::vector<Attributes> options = Elements(HackEntry(), "option");
  ASSERT_EQ(options.size(), static_cast<std::size_t>(clear.high - clear.low + 1));
  for (std::size_t i = 0; i < options.size(); ++i) {
    const int value = clear.low + static_cast<int>(i);
    SCOPED_TRACE(value);
    if (value == DefaultValue(SettingId::kClearFreq)) {
      EXPECT_EQ(options.at(i).count("arg-set"), 0u);
    } else {
      EXPECT_EQ(options.at(i).at("arg-set"),
                std::string("--") + clear.option + " " + std::to_string(value));
    }
  }
}

// Each option once, with its range: "--speed N (1-9)", or a pair sharing one,
// "--min-size N, --max-size N (4-141)".
TEST(SettingTable, TheHelpTextGivesEachOptionItsRange) {
  std::ostringstream help;
  // The Linux program's, where the host words are taken.
  ASSERT_EQ(RunInformationSwitch("--help", help, kHostWordsUsage), 0);
  const std::string text = help.str();
  std::map<std::string, std::string> ranges;
  const std::regex option(R"(--([a-z-]+) N(?:, --([a-z-]+) N)? \((\d+)-(\d+)\))");
  for (std::sregex_iterator m(text.begin(), text.end(), option), end; m != end; ++m) {
    const std::string range = (*m)[3].str() + "-" + (*m)[4].str();
    for (int word : {1, 2}) {
      if ((*m)[word].matched) {
        EXPECT_TRUE(ranges.emplace((*m)[word], range).second) << (*m)[word];
      }
    }
  }
  std::size_t options = 0;
  for (const SettingInfo& setting : kSettingTable) {
    if (*setting.option == '\0') continue;
    ++options;
    SCOPED_TRACE(setting.option);
    ASSERT_EQ(ranges.count(setting.option), 1u);
    EXPECT_EQ(ranges.at(setting.option),
              std::to_string(setting.low) + "-" + std::to_string(setting.high));
  }
  EXPECT_EQ(ranges.size(), options) << "an option in the help that is no setting's";
}

}  // namespace
}  // namespace quorvels
