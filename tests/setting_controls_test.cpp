/*
 * Moves the dialog's bars by typed digits, scroll actions and direct values, and checks that
 * captions, ranges and the app's settings follow at once, without OK. Bars 0 to 2 stand alone;
 * bars 3 to 8 form three pairs of a minimum and a maximum that limit each other, and moving one of
 * these clears the chosen scheme. What is stored before Open() decides the starting values: a
 * scheme's, or the stored bounds when the scheme name is empty or unknown.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "config_fixture.h"

namespace quorvels::testing {
namespace {

// One step of typing: wait, then press a key; '>' moves the focus to another bar and back.
struct Keystroke {
  int wait_ms;
  char key;
  // Value of the bar under test, also after '>' has moved the focus away and back.
  int bar_after;
};

struct TypingCase {
  const char* what;
  int bar;
  std::vector<Keystroke> keys;
};

class DigitTypingTest : public ConfigDialogTest,
                        public ::testing::WithParamInterface<TypingCase> {};

TEST_P(DigitTypingTest, DigitsWithinHalfASecondMakeOneNumberWithinTheBarsRange) {
  const TypingCase& c = GetParam();
  // Speed must not start at its default 5, or typing '5' on bar 0 would show no change.
  Store("Speed", "2");
  auto cfg = Open();  // "Sampler": bar 3 from 4 to 70, bar 4 from 4 to 141
  const auto bar = static_cast<std::size_t>(c.bar);
  cfg->SettingLbl.at(bar).Click();
  for (const Keystroke& k : c.keys) {
    sim.clock.Advance(k.wait_ms);
    if (k.key == '>') {
      cfg->SettingLbl.at(bar == 0 ? 1 : 0).Click();
      cfg->SettingLbl.at(bar).Click();
    } else {
      cfg->DispatchKeyPress(k.key);
    }
    EXPECT_EQ(cfg->SettingScrl.at(bar).Value(), k.bar_after)
        << c.what << ": after '" << k.key << "'";
  }
}

// A quick digit is tried as ten times the number held plus the digit. On bar 4, the 2 is held but
// lies below 4, 20 is applied, and 200 exceeds 141 and is dropped. A key that is no digit does not
// end the number: 1, a, 5 gives 15.
INSTANTIATE_TEST_SUITE_P(
    Cases, DigitTypingTest,
    ::testing::Values(
        // "1" is below the lower end: kept for the next digit, not applied.
        TypingCase{"bar 3: 1 then 4", 3, {{0, '1', 8}, {100, '4', 14}}},
        // 53 is above 9 and dropped; further quick digits are tried against 5 x 10 + digit.
        TypingCase{"bar 0: 5 then 3", 0, {{0, '5', 5}, {100, '3', 5}, {100, '0', 5}}},
        TypingCase{"bar 4: 2, 0, 0", 4, {{0, '2', 70}, {100, '0', 20}, {100, '0', 20}}},
        TypingCase{"a pause of 500 ms starts a new number", 3, {{0, '1', 8}, {500, '4', 4}}},
        TypingCase{"499 ms still extends it", 3, {{0, '1', 8}, {499, '4', 14}}},
        TypingCase{"moving the focus away and back starts a new number",
                   3,
                   {{0, '1', 8}, {0, '>', 8}, {10, '4', 4}}},
        TypingCase{"other keys change nothing", 3, {{0, '1', 8}, {10, 'a', 8}, {10, '5', 15}}},
        TypingCase{"a first digit above the upper end is not applied", 1, {{0, '7', 4}}}));

TEST_F(ConfigDialogTest, DigitTypingReadsTheTickDifferenceAcrossTheWrap) {
  auto cfg = Open();
  sim.clock.Set(INT32_MAX - 100);
  cfg->SettingLbl[3].Click();
  cfg->DispatchKeyPress('5');
  ASSERT_EQ(cfg->SettingScrl[3].Value(), 5);
  sim.clock.Advance(1100);  // the tick wraps to a negative number, 1100 ms later
  // If the gap came out negative it would pass as under 500 ms, and the 1 would extend 5 to 51,
  // which lies within 4 to 70 and would be applied. Staying at 5 shows that a new number began.
  cfg->DispatchKeyPress('1');
  EXPECT_EQ(cfg->SettingScrl[3].Value(), 5);  // a new number, below the lower end
  sim.clock.Advance(100);
  cfg->DispatchKeyPress('2');
  EXPECT_EQ(cfg->SettingScrl[3].Value(), 12);
}

// The highlight follows the focus, so the label that loses it must get the plain window colors
// back.
TEST_F(ConfigDialogTest, FocusedBarHighlightsItsValueLabel) {
  auto cfg = Open();
  const ColorRef highlight = sim.desktop.GetSysColor(SystemColor::kHighlight);
  const ColorRef highlight_text = sim.desktop.GetSysColor(SystemColor::kHighlightText);
  const ColorRef window = sim.desktop.GetSysColor(SystemColor::kWindowBackground);
  const ColorRef text = sim.desktop.GetSysColor(SystemColor::kWindowText);
  EXPECT_EQ(cfg->SettingLbl[3].BackColor(), window);
  cfg->SettingLbl[3].Click();
  EXPECT_EQ(cfg->Keyboard().Focused(), &cfg->SettingScrl[3]);
  EXPECT_EQ(cfg->SettingLbl[3].BackColor(), highlight);
  EXPECT_EQ(cfg->SettingLbl[3].ForeColor(), highlight_text);
  cfg->SettingLbl[4].Click();
  EXPECT_EQ(cfg->SettingLbl[3].BackColor(), window);
  EXPECT_EQ(cfg->SettingLbl[3].ForeColor(), text);
  EXPECT_EQ(cfg->SettingLbl[4].BackColor(), highlight);
}

TEST_F(ConfigDialogTest, CoupledBarsLimitEachOther) {
  auto cfg = Open();              // Sampler: 8, 70, 3, 13, 2, 11
  cfg->SettingScrl[3].Track(80);  // its upper end is bar 4's value
  EXPECT_EQ(cfg->SettingScrl[3].Value(), 70);
  // Bar 4 goes up first to make room: with it at 70, bar 3 could not reach 110.
  cfg->SettingScrl[4].SetValue(120);
  cfg->SettingScrl[3].SetValue(110);
  EXPECT_EQ(app.settings.MinSize, 110);
  EXPECT_EQ(cfg->SettingScrl[4].LowerEnd(), 110);
  EXPECT_EQ(RangeCaption(*cfg, 4), "(110 - 141)");
  EXPECT_EQ(RangeCaption(*cfg, 3), "(4 - 120)");
  // Bar 4 cannot go below bar 3 now.
  cfg->SettingScrl[4].Track(50);
  EXPECT_EQ(cfg->SettingScrl[4].Value(), 110);
  EXPECT_EQ(cfg->SettingLbl[4].Caption(), "110");
  EXPECT_EQ(app.settings.MaxSize, 110);
  EXPECT_EQ(RangeCaption(*cfg, 3), "(4 - 110)");
}

TEST_F(ConfigDialogTest, AnUpperBarPushesItsLowerPartnerDownWhenTheRangesAreOpen) {
  Store("Scheme", "");  // the bars open to their full ranges and keep the stored bounds
  auto cfg = Open();
  // Bar 6 can pass below bar 5's value of 3 only while its own lower end is open. With a coupled
  // range it would stop at 3 and push nothing.
  ASSERT_EQ(cfg->SettingScrl[6].LowerEnd(), 1);
  cfg->SettingScrl[6].SetValue(2);
  EXPECT_EQ(cfg->SettingScrl[5].Value(), 2);
  EXPECT_EQ(app.settings.MinGrain, 2);
  EXPECT_EQ(app.settings.MaxGrain, 2);
  EXPECT_EQ(cfg->SettingLbl[5].Caption(), "2");
  EXPECT_EQ(RangeCaption(*cfg, 5), "(1 - 2)");
  EXPECT_EQ(RangeCaption(*cfg, 6), "(2 - 23)");
}

TEST_F(ConfigDialogTest, SettingABoundBarToItsOwnValueRunsNothing) {
  auto cfg = Open();
  // Loading "Sampler" opened the ranges and left bar 3 at 8, so bar 4 kept its opened lower
  // end 4 and its starting range caption.
  ASSERT_EQ(cfg->SettingScrl[4].LowerEnd(), 4);
  ASSERT_TRUE(cfg->DeleteSchemeBtn.Enabled());
  // If these calls ran the change handling, they would clear the scheme, raise bar 4's lower end
  // from 4 to 8 and cut bar 5's upper end from 23 to 13.
  cfg->SettingScrl[3].SetValue(8);
  cfg->SettingScrl[6].SetValue(13);
  EXPECT_EQ(cfg->SchemeList.Text(), "Sampler");
  EXPECT_TRUE(cfg->DeleteSchemeBtn.Enabled());
  EXPECT_EQ(cfg->SettingScrl[4].LowerEnd(), 4);
  EXPECT_EQ(RangeCaption(*cfg, 4), "(8 - 141)");
  EXPECT_EQ(cfg->SettingScrl[5].UpperEnd(), 23);
}

TEST_F(ConfigDialogTest, SpeedWigglinessAndSmoothnessKeepTheSchemeAndBoundBarsClearIt) {
  auto cfg = Open();
  ASSERT_EQ(cfg->SchemeList.Text(), "Sampler");
  // Cleared before a move so that the flag shows what that bar does: speed leaves it off,
  // wiggliness and smoothness set it.
  app.settings.RestartPending = false;
  cfg->SettingScrl[0].Scroll(ScrollAction::kLineUp);
  EXPECT_EQ(app.settings.Speed, 6);
  EXPECT_EQ(app.settings.StepDelay, 64);
  EXPECT_FALSE(app.settings.RestartPending);
  cfg->SettingScrl[1].Scroll(ScrollAction::kLineDown);
  EXPECT_EQ(app.settings.Wiggliness, 3);
  EXPECT_TRUE(app.settings.RestartPending);
  app.settings.RestartPending = false;
  cfg->SettingScrl[2].Scroll(ScrollAction::kLineUp);
  EXPECT_TRUE(app.settings.RestartPending);
  EXPECT_EQ(cfg->SchemeList.Text(), "Sampler");
  EXPECT_TRUE(cfg->DeleteSchemeBtn.Enabled());
  EXPECT_EQ(RangeCaption(*cfg, 0), "(1 - 9)");

  // Bar 7 belongs to a pair and so to the scheme's code; once it moves, the bars no longer match
  // Sampler.
  cfg->SettingScrl[7].Scroll(ScrollAction::kLineUp);
  EXPECT_EQ(cfg->SchemeList.ListIndex(), ComboBox::kNoSelection);
  EXPECT_FALSE(cfg->DeleteSchemeBtn.Enabled());
}

// The delay falls as speed rises: speed 1 gives 9 x 9 x 9 = 729 and speed 9 gives 1. The table
// starts at speed 1, hence the index speed - 1.
TEST_F(ConfigDialogTest, SpeedSetsTheStepDelayToTheCubeOfItsDistanceFromTen) {
  auto cfg = Open();
  const int expected[] = {729, 512, 343, 216, 125, 64, 27, 8, 1};
  for (int speed = 1; speed <= 9; ++speed) {
    cfg->SettingScrl[0].Track(speed);
    EXPECT_EQ(app.settings.StepDelay, expected[speed - 1]) << speed;
    EXPECT_EQ(cfg->SettingLbl[0].Caption(), std::to_string(speed));
  }
}

TEST_F(ConfigDialogTest, EachSmoothnessStepMovesSweepStepsByFive) {
  auto cfg = Open();
  ASSERT_EQ(app.settings.SweepSteps, 60);
  struct Step {
    ScrollAction action;
    int sweep_steps;
  };
  // SweepSteps is five times bar 2, which starts at 12. A page is ten steps, cut off at the ends 5
  // and 24: down from 12 stops at 5, giving 25; up gives 15, then 24 rather than 25, giving 120.
  const Step steps[] = {{ScrollAction::kLineUp, 65},   {ScrollAction::kLineDown, 60},
                        {ScrollAction::kPageDown, 25}, {ScrollAction::kPageUp, 75},
                        {ScrollAction::kPageUp, 120},  {ScrollAction::kLineDown, 115}};
  for (const Step& s : steps) {
    cfg->SettingScrl[2].Scroll(s.action);
    EXPECT_EQ(app.settings.SweepSteps, s.sweep_steps);
  }
}

// The row number is itself the setting, so reordering the list's rows would change what a choice
// means.
TEST_F(ConfigDialogTest, ClearScreenChoiceSetsClearFreq) {
  auto cfg = Open();
  cfg->ClearFreqList.Choose(0);
  EXPECT_EQ(app.settings.ClearFreq, 0);
  cfg->ClearFreqList.Choose(5);
  EXPECT_EQ(app.settings.ClearFreq, 5);
}

// The bars are set from the stored bounds all read first: a lower bound above the upper bar's
// starting value (96) would otherwise push the upper bound before it is read.
TEST_F(ConfigDialogTest, NoSchemeShowsTheStoredBoundsEvenAboveTheStartingValues) {
  Store("Scheme", "");
  Store("MinSize", "100");
  Store("MaxSize", "120");
  Store("MinGrain", "15");
  Store("MaxGrain", "20");
  auto cfg = Open();
  EXPECT_EQ(BoundBars(*cfg), (std::array<int, 6>{100, 120, 15, 20, 2, 11}));
  EXPECT_EQ(BoundSettings(), (std::array<int, 6>{100, 120, 15, 20, 2, 11}));
  EXPECT_EQ(cfg->SettingLbl[4].Caption(), "120");
  EXPECT_FALSE(cfg->DeleteSchemeBtn.Enabled());
}

// An unknown name does not fall back to Sampler, the choice on a fresh store; the list stays
// without a selection and the bars take the stored bounds.
TEST_F(ConfigDialogTest, StoredSchemeNameMatchingNoEntryShowsTheStoredBounds) {
  Store("Scheme", "Vanished");
  Store("MinSize", "20");
  Store("MaxSize", "30");
  Store("MinGrain", "5");
  Store("MaxGrain", "9");
  Store("MinContrast", "4");
  Store("MaxContrast", "7");
  auto cfg = Open();
  EXPECT_EQ(cfg->SchemeList.ListIndex(), ComboBox::kNoSelection);
  EXPECT_FALSE(cfg->DeleteSchemeBtn.Enabled());
  EXPECT_EQ(BoundBars(*cfg), (std::array<int, 6>{20, 30, 5, 9, 4, 7}));
  EXPECT_EQ(BoundSettings(), BoundBars(*cfg));
  // Each bar set renews its partner's limit: every pair starts out coupled.
  EXPECT_EQ(RangeCaption(*cfg, 3), "(4 - 30)");
  EXPECT_EQ(RangeCaption(*cfg, 4), "(20 - 141)");
  EXPECT_EQ(RangeCaption(*cfg, 7), "(1 - 7)");
  EXPECT_EQ(cfg->SettingScrl[4].LowerEnd(), 20);
  // OK keeps no scheme name.
  cfg->OKBtn.Click();
  EXPECT_EQ(Stored("Scheme"), "");
}

}  // namespace
}  // namespace quorvels::testing
