// What the configuration dialog gives assistive tools to read: names that say what each bar
// sets, groups that hold their controls, and the ends each bar's range box shows.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "config_fixture.h"

namespace quorvels::testing {
namespace {

std::string ShownRange(const VScrollBar& bar) {
  return "(" + std::to_string(bar.ShownLower()) + " - " + std::to_string(bar.ShownUpper()) + ")";
}

// The range a tool reads must be the one the range box shows, also where the box keeps an old
// caption while the bar's own ends are open (a bound bar set to the value it already had).
void ExpectShownRangesMatchTheBoxes(const quorvelsCfg& cfg, const std::string& after) {
  for (std::size_t i = 0; i < cfg.SettingScrl.size(); ++i) {
    EXPECT_EQ(ShownRange(cfg.SettingScrl.at(i)), cfg.SettingRange.at(i).Caption())
        << "bar " << i << " after " << after;
  }
}

TEST_F(ConfigDialogTest, EachBarsReadRangeIsWhatItsRangeBoxShows) {
  auto cfg = Open();
  ExpectShownRangesMatchTheBoxes(*cfg, "load");
  // At load the size pair's upper bar reaches 4, yet its box still shows the start's 8.
  EXPECT_EQ(cfg->SettingScrl[4].LowerEnd(), 4);
  EXPECT_EQ(cfg->SettingRange[4].Caption(), "(8 - 141)");

  struct Move {
    int bar;
    int16_t value;
  };
  const Move moves[] = {{3, 20}, {4, 15}, {6, 2}, {5, 9}, {8, 23}, {7, 1}, {0, 9}, {4, 141}};
  for (const Move& m : moves) {
    cfg->SettingScrl.at(static_cast<std::size_t>(m.bar)).Track(m.value);
    ExpectShownRangesMatchTheBoxes(
        *cfg, "bar " + std::to_string(m.bar) + " to " + std::to_string(m.value));
  }
  for (int s = 0; s < cfg->SchemeList.ListCount(); ++s) {
    cfg->SchemeList.Choose(s);
    ExpectShownRangesMatchTheBoxes(*cfg, "scheme " + cfg->SchemeList.List(s));
  }
}

bool Inside(const Control& inner, const Control& outer) {
  return inner.Left() >= outer.Left() && inner.Top() >= outer.Top() &&
         inner.Left() + inner.Width() <= outer.Left() + outer.Width() &&
         inner.Top() + inner.Height() <= outer.Top() + outer.Height();
}

// A backend makes each group a container that clips what it holds: a member reaching out of
// its group would lose pixels on the screen.
TEST_F(ConfigDialogTest, EveryGroupedControlLiesInsideItsGroup) {
  auto cfg = Open();
  std::vector<const Control*> controls{
      &cfg->OKBtn,         &cfg->CancelBtn,       &cfg->TestBtn,       &cfg->SchemeList,
      &cfg->SaveSchemeBtn, &cfg->DeleteSchemeBtn, &cfg->ClearFreqList, &cfg->Credits,
      &cfg->Label1,        &cfg->Label2,          &cfg->Label3,        &cfg->Label4,
      &cfg->Label5,        &cfg->Label6,          &cfg->Label7,        &cfg->SizeBox,
      &cfg->GrainBox,      &cfg->DepthBox,        &cfg->QuorvelsBox,   &cfg->BordersBox};
  for (std::size_t i = 0; i < cfg->SettingScrl.size(); ++i) {
    for (const Control* c : {static_cast<const Control*>(&cfg->SettingTitle.at(i)),
                             static_cast<const Control*>(&cfg->SettingLbl.at(i)),
                             static_cast<const Control*>(&cfg->SettingScrl.at(i)),
                             static_cast<const Control*>(&cfg->SettingRange.at(i))}) {
      controls.push_back(c);
    }
  }
  int grouped = 0;
  for (const Control* c : controls) {
    if (c->Group() == nullptr) continue;
    ++grouped;
    EXPECT_TRUE(Inside(*c, *c->Group())) << "a control at " << c->Left() << "," << c->Top()
                                         << " reaches out of group " << c->Group()->Caption();
  }
  // The scheme's five, the three boxes, the four headings and 8 rows of four.
  EXPECT_EQ(grouped, 5 + 3 + 4 + 8 * 4);
  EXPECT_EQ(cfg->SizeBox.Group(), &cfg->QuorvelsBox);
  EXPECT_EQ(cfg->SettingScrl[0].Group(), nullptr);
}

TEST_F(ConfigDialogTest, BarsAndGroupsAreNamedForWhatTheyHold) {
  auto cfg = Open();
  std::vector<std::string> names;
  for (const VScrollBar& bar : cfg->SettingScrl) names.push_back(bar.AccessibleName());
  EXPECT_EQ(names,
            (std::vector<std::string>{"Draw Speed", "Wiggliness", "Smoothness", "Size minimum",
                                      "Size maximum", "Graininess minimum", "Graininess maximum",
                                      "Color Depth minimum", "Color Depth maximum"}));
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
  std::vector<std::string> groups;
  for (const ControlGroup* g :
       {&cfg->QuorvelsBox, &cfg->SizeBox, &cfg->GrainBox, &cfg->DepthBox, &cfg->BordersBox}) {
    groups.push_back(g->Caption());
  }
  EXPECT_EQ(groups,
            (std::vector<std::string>{"Quorvels", "Size", "Graininess", "Color Depth", "Borders"}));
  EXPECT_EQ(cfg->SettingScrl[1].Group(), &cfg->BordersBox);
  EXPECT_EQ(cfg->SettingTitle[5].Group(), &cfg->GrainBox);
}

}  // namespace
}  // namespace quorvels::testing
