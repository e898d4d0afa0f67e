/*
 * Drives the settings dialog against a simulated desktop, settings store, clock and event queue,
 * which the fixture supplies. Values travel from the store into the controls on Open, from the
 * controls into the live settings, and back to the store when OK is pressed; Cancel and Esc drop
 * them. Most tests work the controls directly and look at the result at once. The ones that need
 * the running preview schedule their actions at clock ticks first, then pump events until no form
 * is left, so their closures run inside the preview's own loop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "config_fixture.h"
#include "platform/raster/color.h"
#include "platform/ui/standard_random.h"
#include "startup/main_dispatch.h"
#include "startup/program.h"

namespace quorvels::testing {
namespace {

// Plays back a fixed list of draws in order and then gives 0 for good. A reseed is counted but
// leaves the list alone, so a test can check both the values used and whether anyone seeded.
class ScriptedRandom : public RandomSource {
 public:
  explicit ScriptedRandom(std::deque<float> draws) : draws_(std::move(draws)) {}
  float Next() override {
    const float v = draws_.empty() ? 0.0f : draws_.front();
    if (!draws_.empty()) draws_.pop_front();
    return v;
  }
  void SeedFromClock() override { ++seeds; }
  int seeds = 0;

 private:
  std::deque<float> draws_;
};

// True if some recorded desktop call starts with the prefix. rfind with position 0 can only match
// at the very start, so a name further inside an entry does not count.
bool Logged(const sim::SimDesktop& desktop, const std::string& prefix) {
  const auto& calls = desktop.calls();
  return std::any_of(calls.begin(), calls.end(),
                     [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
}

TEST_F(ConfigDialogTest, LoadShowsTheDialogWithItsCaptionLayoutAndLists) {
  auto cfg = Open();
  EXPECT_EQ(cfg->Caption(), "Quorvels Configure");
  EXPECT_TRUE(cfg->Visible());
  // The layout fills the client area with a 60-twip margin.
  EXPECT_DOUBLE_EQ(cfg->ScaleWidth(), 5475);
  // At 15 twips a pixel the client area is 5475 / 15 = 365 pixels wide and 6435 / 15 = 429 high.
  EXPECT_DOUBLE_EQ(cfg->ScaleHeight(), 6435);
  EXPECT_EQ(cfg->PreviewPic.ScaleWidth(), 160);
  EXPECT_EQ(cfg->PreviewPic.ScaleHeight(), 120);
  EXPECT_EQ(cfg->PreviewPic.ForeColor(), sim.desktop.GetSysColor(SystemColor::kWindowText));
  EXPECT_EQ(cfg->Credits.Caption(),
            "Quorvels Screensaver\r\nfor Velmo4 Theme\r\n\r\nWhile the screensaver is running, "
            "press Control+K to save a copy of the screen to the clipboard.");
  EXPECT_EQ(Entries(cfg->ClearFreqList),
            (std::vector<std::string>{"Never", "Rarely", "Seldom", "Occasionally", "Frequently",
                                      "Always"}));
  // List positions count from 0, so 3 is "Occasionally".
  EXPECT_EQ(cfg->ClearFreqList.ListIndex(), 3);
  EXPECT_TRUE(cfg->OKBtn.Default());
  EXPECT_TRUE(cfg->CancelBtn.Cancel());
  // Headings sized to their text: 90 twips a character in the sim.
  EXPECT_EQ(cfg->Label6.Width(), 12 * 90);
  EXPECT_EQ(cfg->Label1.Width(), 1395);
}

// A desktop backend shows exactly the announced controls, so each must be announced once,
// as what it is, and every access key of a label must lead somewhere.
TEST_F(ConfigDialogTest, EveryControlIsAnnouncedOnceForADesktopToShow) {
  auto cfg = Open();
  const sim::SimWindow* window = sim.desktop.Window(cfg->hwnd());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->keyboard, &cfg->Keyboard());

  using Kind = sim::SimControl::Kind;
  // Pairs of address and kind, so a control announced as the wrong kind fails just as a missing
  // one does.
  std::vector<std::pair<const Control*, Kind>> expected{
      {&cfg->OKBtn, Kind::kButton},           {&cfg->CancelBtn, Kind::kButton},
      {&cfg->TestBtn, Kind::kButton},         {&cfg->SaveSchemeBtn, Kind::kButton},
      {&cfg->DeleteSchemeBtn, Kind::kButton}, {&cfg->SchemeList, Kind::kList},
      {&cfg->ClearFreqList, Kind::kList}};
  for (const Label* label : {&cfg->Label1, &cfg->Label2, &cfg->Label3, &cfg->Label4, &cfg->Label5,
                             &cfg->Label6, &cfg->Label7, &cfg->Credits}) {
    expected.emplace_back(label, Kind::kLabel);
  }
  // Every setting brings four controls under the same index: the bar and its three labels.
  for (std::size_t i = 0; i < cfg->SettingScrl.size(); ++i) {
    expected.emplace_back(&cfg->SettingScrl.at(i), Kind::kScrollBar);
    expected.emplace_back(&cfg->SettingTitle.at(i), Kind::kLabel);
    expected.emplace_back(&cfg->SettingLbl.at(i), Kind::kLabel);
    expected.emplace_back(&cfg->SettingRange.at(i), Kind::kLabel);
  }
  std::vector<std::pair<const Control*, Kind>> announced;
  for (const sim::SimControl& c : window->controls) announced.emplace_back(c.control, c.kind);
  // The order of announcement does not matter, so both lists are sorted. They stay vectors because
  // a set would hide a control announced twice.
  std::sort(expected.begin(), expected.end());
  std::sort(announced.begin(), announced.end());
  EXPECT_EQ(announced, expected);

  std::map<const Control*, const Control*> leads;
  for (const sim::SimControl& c : window->controls) {
    if (c.kind != Kind::kLabel) {
      EXPECT_EQ(c.leads_to, nullptr);
      continue;
    }
    const auto& caption = static_cast<const Label*>(c.control)->Caption();
    // An ampersand in a caption marks an access key. The check works both ways: a label with one
    // must have a target, and a label without one must have none.
    EXPECT_EQ(caption.find('&') != std::string::npos, c.leads_to != nullptr) << caption;
    leads[c.control] = c.leads_to;
  }
  EXPECT_EQ(leads[&cfg->Label1], &cfg->SchemeList);
  EXPECT_EQ(leads[&cfg->Label2], &cfg->ClearFreqList);
  for (std::size_t i = 0; i < cfg->SettingScrl.size(); ++i) {
    EXPECT_EQ(leads[&cfg->SettingTitle.at(i)], &cfg->SettingScrl.at(i)) << i;
  }
}

TEST_F(ConfigDialogTest, PreviewBackgroundComesFromTheFirstThreeDrawsUnseeded) {
  // Scaled by 256 and cut to whole numbers, the draws give 128, 64 and 255. The last is the
  // largest float below 1: 255.99998 must become 255 and not overflow to 256.
  ScriptedRandom random({0.5f, 0.25f, 0.99999994f});
  sim.random.Use(random);
  auto cfg = Open();
  EXPECT_EQ(cfg->PreviewPic.BackColor(), PackColorRef(128, 64, 255));
  // The same three values as bytes, 0x80, 0x40 and 0xFF, now read from the drawn picture and not
  // only from the property.
  EXPECT_EQ(cfg->PreviewPic.hdc().at(0, 0), 0x8040FFu);
  EXPECT_EQ(random.seeds, 0);
}

TEST_F(ConfigDialogTest, FramesAreEtchedIntoThePersistentImage) {
  auto cfg = Open();
  const Image& image = cfg->hdc();
  // System colours come in another layout than image pixels, so they are converted before the
  // comparison.
  const Pixel shadow = PixelFromColorRef(sim.desktop.GetSysColor(SystemColor::kButtonShadow));
  const Pixel light = PixelFromColorRef(sim.desktop.GetSysColor(SystemColor::kButtonHighlight));
  const Pixel face = PixelFromColorRef(sim.desktop.GetSysColor(SystemColor::kButtonFace));
  struct Probe {
    int x, y;
    Pixel expected;
  };
  // Coordinates are pixels. With a 4-pixel margin in the 365 x 429 client area, the last column is
  // 360 and the last row 424. An etched line is a shadow pixel with a light one to its right or
  // below, so the left edge reads shadow at 4 and light at 5, the right edge shadow at 359 and
  // light at 360. The final two probes lie off the lines and must keep the face colour.
  const Probe probes[] = {
      {204, 186, shadow}, {205, 187, light}, {360, 256, light},  {359, 255, shadow},  // Borders
      {4, 300, shadow},   {5, 300, light},   {196, 300, light},  {100, 424, light},   // outer
      {100, 221, shadow}, {100, 279, light}, {100, 289, shadow}, {188, 400, light},   // boxes
      {100, 357, shadow}, {100, 415, light}, {100, 250, face},   {300, 220, face},
  };
  for (const Probe& p : probes) {
    EXPECT_EQ(image.at(p.x, p.y), p.expected) << p.x << "," << p.y;
  }
}

class PlacementTest : public ConfigDialogTest {};

TEST_F(PlacementTest, CentredOverDisplayPropertiesWhichStaysDisabledUntilUnload) {
  // The rectangle is left, top, right, bottom. Twice its centre is (300 + 700) x 15 = 15000 twips,
  // the number used in the sum for Left below.
  const WindowHandle display =
      sim.desktop.AddForeignWindow("Display Properties", {300, 200, 700, 600});
  auto cfg = Open();
  // The sim's dialog frame adds 6 pixels across and 24 down: 5565 x 6795 twips outside.
  ASSERT_DOUBLE_EQ(cfg->Width(), 5565);
  // The client height of 6435 plus 24 x 15 = 360 for the frame; across it is 5475 + 90 = 5565.
  ASSERT_DOUBLE_EQ(cfg->Height(), 6795);
  EXPECT_EQ(cfg->Left(), 4718);  // (15000 - 5565) / 2 = 4717.5, to even
  EXPECT_EQ(cfg->Top(), 3795);   // (200 + 18 + 35) x 15
  EXPECT_FALSE(sim.desktop.Window(display)->enabled);
  cfg->CancelBtn.Click();
  EXPECT_TRUE(sim.desktop.Window(display)->enabled);
}

TEST_F(PlacementTest, WithoutDisplayPropertiesTheDialogStaysHomeAndEnablesNothing) {
  auto cfg = Open();
  EXPECT_EQ(cfg->Left(), 60);
  EXPECT_EQ(cfg->Top(), 60);
  cfg->CancelBtn.Click();
  // The log must hold no such call at all, since there is no window it could be meant for.
  EXPECT_FALSE(Logged(sim.desktop, "EnableWindow"));
  EXPECT_FALSE(Logged(sim.desktop, "GetWindowPlacement"));
}

TEST_F(PlacementTest, FailedPlacementQueryStillDisablesAndReenables) {
  const WindowHandle display =
      sim.desktop.AddForeignWindow("display properties", {300, 200, 700, 600});
  // Only the position query fails. The dialog then keeps its default place, but disabling and
  // enabling the other window must not depend on that query.
  sim.desktop.Window(display)->placement_ok = false;
  auto cfg = Open();
  EXPECT_EQ(cfg->Left(), 60);
  EXPECT_EQ(cfg->Top(), 60);
  EXPECT_FALSE(sim.desktop.Window(display)->enabled);
  cfg->DispatchClose();  // the window's close command
  EXPECT_TRUE(sim.desktop.Window(display)->enabled);
  EXPECT_EQ(app.forms.Count(), 0u);
}

TEST_F(PlacementTest, PushedBackInsideTheScreenNearItsFarEdge) {
  // Centring would put the left edge at (1920 x 15 - 5565) / 2 = 11617.5 twips and the top at (600
  // + 53) x 15 = 9795. Both would push the dialog past the 15360 x 11520 screen, so it is held
  // against the right and bottom edges.
  sim.desktop.AddForeignWindow("Display Properties", {900, 600, 1020, 760});
  auto cfg = Open();
  EXPECT_EQ(cfg->Left(), 15360 - 5565);
  EXPECT_EQ(cfg->Top(), 11520 - 6795);
}

TEST_F(ConfigDialogTest, OKWritesExactlyTheElevenValuesInOrderThenUnloads) {
  auto cfg = Open();
  cfg->SettingScrl[0].SetValue(7);
  cfg->SettingScrl[2].SetValue(20);
  // Bar 6 is MaxGrain, one of the bars a scheme sets. The 17 is replaced by the scheme chosen
  // afterwards, so 23 is what gets written.
  cfg->SettingScrl[6].SetValue(17);
  cfg->ClearFreqList.Choose(5);
  cfg->SchemeList.Choose(3);  // "Small" sets the bound bars
  // Drops what was logged while loading, so the comparison covers OK alone.
  store.ClearLog();
  cfg->OKBtn.Click();
  // One batch: the eleven values land together or not at all.
  EXPECT_EQ(store.Log(), (std::vector<std::string>{
                             "apply 11", "write Speed=7", "write Wiggliness=4",
                             "write Smoothness=20", "write MinSize=4", "write MaxSize=10",
                             "write MinGrain=18", "write MaxGrain=23", "write MinContrast=1",
                             "write MaxContrast=3", "write ClearFreq=5", "write Scheme=Small"}));
  EXPECT_FALSE(cfg->IsLoaded());
  EXPECT_EQ(app.forms.Count(), 0u);
  EXPECT_FALSE(sim.desktop.IsWindow(cfg->PreviewPic.hwnd()));
}

TEST_F(ConfigDialogTest, OKWithNoSchemeChosenWritesAnEmptySchemeName) {
  auto cfg = Open();
  cfg->SettingScrl[3].SetValue(9);  // a bound bar clears the choice
  cfg->OKBtn.Click();
  // Stored gives "(missing)" for a name that was never written, so the empty string proves that
  // the value was stored.
  EXPECT_EQ(Stored("Scheme"), "");
  EXPECT_EQ(Stored("MinSize"), "9");
}

TEST_F(ConfigDialogTest, CancelWritesNothingAndTheNextLoadShowsTheStoredValues) {
  Store("Speed", "3");
  Store("Smoothness", "7");
  // With no scheme named, the stored sizes have to be shown as they are.
  Store("Scheme", "");
  Store("MinSize", "20");
  Store("MaxSize", "30");
  auto cfg = Open();
  cfg->SettingScrl[0].SetValue(9);
  cfg->SettingScrl[2].SetValue(24);
  cfg->SettingScrl[4].SetValue(100);
  cfg->SchemeList.Choose(4);
  store.ClearLog();
  cfg->CancelBtn.Click();
  // Only writes are counted, so other entries in the log do not fail the test.
  EXPECT_EQ(std::count_if(store.Log().begin(), store.Log().end(),
                          [](const std::string& entry) { return entry.rfind("write", 0) == 0; }),
            0);
  EXPECT_EQ(app.forms.Count(), 0u);

  auto again = Open();
  EXPECT_EQ(again->SettingScrl[0].Value(), 3);
  EXPECT_EQ(again->SettingScrl[2].Value(), 7);
  EXPECT_EQ(again->SchemeList.ListIndex(), ComboBox::kNoSelection);
  // The first two are the stored sizes 20 and 30, not the 100 or the scheme picked before Cancel.
  EXPECT_EQ(BoundBars(*again), (std::array<int, 6>{20, 30, 3, 13, 2, 11}));
}

TEST_F(ConfigDialogTest, EnterPressesOKAndEscPressesCancel) {
  auto cfg = Open();
  cfg->SettingLbl[0].Click();  // a bar has the focus
  // The key goes to the dialog while a bar has the focus, and must still reach the Cancel button.
  cfg->DispatchKeyDown(kVkEscape, 0);
  EXPECT_EQ(Stored("Speed"), "(missing)");
  EXPECT_EQ(app.forms.Count(), 0u);

  auto again = Open();
  again->DispatchKeyDown(kVkReturn, 0);
  // Nothing was changed, so Enter writes the value the dialog was loaded with.
  EXPECT_EQ(Stored("Speed"), "5");
  EXPECT_EQ(app.forms.Count(), 0u);
}

// The whole life of the dialog on the event pump: the first activation starts the preview,
// and every later action runs inside it until OK closes the dialog.
TEST_F(ConfigDialogTest, ActionsRunInsideThePreviewUntilOKClosesTheDialog) {
  // Bounds the pump loop in simulated time, so a dialog that fails to close cannot keep the test
  // running forever.
  sim.events.SetTimeLimitAfter(60000);
  const WindowHandle display =
      sim.desktop.AddForeignWindow("Display Properties", {300, 200, 700, 600});
  auto cfg = Open();
  const int32_t t = sim.clock.TickCount();
  std::vector<std::string> seen;
  sim.events.At(t + 100, [&] {
    // Clicking the label moves the focus to bar 1, so the Up key raises Wiggliness from 4 to 5.
    // The live settings must show it at once, before OK.
    cfg->SettingLbl[1].Click();
    cfg->DispatchKeyDown(kVkUp, 0);
    seen.push_back("wiggliness " + std::to_string(app.settings.Wiggliness));
  });
  sim.events.At(t + 200, [&] { cfg->TestBtn.Click(); });
  sim.desktop.ScheduleInput(t + 250, {sim::SimInput::Kind::kMouseDown, 1, 0});  // closes the saver
  sim.events.At(t + 300, [&] { cfg->DispatchActivate(); });  // active again after the test
  sim.events.At(t + 400, [&] {
    // The preview window must have outlived the saver that ran in between.
    seen.push_back(std::string("preview ") +
                   (sim.desktop.IsWindow(cfg->PreviewPic.hwnd()) ? "alive" : "gone"));
    cfg->OKBtn.Click();
  });
  while (app.forms.Count() > 0) sim.events.WaitForEvents();
  EXPECT_EQ(seen, (std::vector<std::string>{"wiggliness 5", "preview alive"}));
  EXPECT_EQ(Stored("Wiggliness"), "5");
  EXPECT_TRUE(sim.desktop.Window(display)->enabled);
  EXPECT_FALSE(sim.desktop.IsWindow(cfg->hwnd()));
  // No event may be left over that could still reach the closed dialog.
  EXPECT_TRUE(sim.events.Idle());
}

// Forwards to the standard sequence and counts the reseeds, one per renderer start.
class CountingRandom : public RandomSource {
 public:
  float Next() override { return inner_.Next(); }
  void SeedFromClock() override {
    ++seeds;
    // Seeds with the count, 1 and then 2, and not with the clock, so every run draws the same
    // pictures.
    inner_.Seed(static_cast<uint32_t>(seeds));
  }
  int seeds = 0;

 private:
  StandardRandom inner_;
};

// Test nests the full-screen saver's renderer inside the preview's; it draws with the values
// on screen, and once it closes the preview goes on drawing without being started again.
TEST_F(ConfigDialogTest, TestRunsTheSaverWithTheLiveValuesAndThePreviewGoesOn) {
  CountingRandom random;
  sim.random.Use(random);
  sim.events.SetTimeLimitAfter(60000);
  auto cfg = Open();
  const int32_t t = sim.clock.TickCount();
  int speed_in_saver = 0;
  bool saver_open = false;
  std::size_t presents_before = 0;
  std::size_t presents_after = 0;
  auto preview_presents = [&] {
    // The number of frames the preview window has been given so far.
    return sim.desktop.Window(cfg->PreviewPic.hwnd())->presents.size();
  };
  sim.events.At(t + 100, [&] {
    cfg->SettingScrl[0].SetValue(8);  // not stored: the store says 5
    cfg->TestBtn.Click();
  });
  sim.events.At(t + 200, [&] {
    // FindWindow gives 0 when there is no such window. The result is kept in a variable and
    // checked after the pump has ended.
    saver_open = sim.desktop.FindWindow("quorvels Screen Saver") != 0;
    speed_in_saver = app.settings.Speed;
  });
  sim.desktop.ScheduleInput(t + 250, {sim::SimInput::Kind::kMouseDown, 1, 0});
  sim.events.At(t + 300, [&] {
    EXPECT_EQ(sim.desktop.FindWindow("quorvels Screen Saver"), 0);
    cfg->DispatchActivate();  // the dialog becomes active again
    // Counted after the saver has closed. A larger number 600 ticks later can then only come from
    // a preview that is still drawing.
    presents_before = preview_presents();
  });
  sim.events.At(t + 900, [&] {
    presents_after = preview_presents();
    cfg->OKBtn.Click();
  });
  while (app.forms.Count() > 0) sim.events.WaitForEvents();
  EXPECT_TRUE(saver_open);
  EXPECT_EQ(speed_in_saver, 8);
  // A third seed would mean that the second activation had started another renderer.
  EXPECT_EQ(random.seeds, 2);  // the preview and the saver, nothing more
  EXPECT_GT(presents_after, presents_before);
  EXPECT_EQ(Stored("Speed"), "8");
}

// What the program does for /c: Main loads the dialog and the event pump runs it, the preview
// and every user action inside it, until OK closes it.
TEST_F(ConfigDialogTest, MainRunsTheDialogWithItsSchemeButtonsUntilOK) {
  sim.events.SetTimeLimitAfter(60000);
  const int32_t t = sim.clock.TickCount();
  // Looked up anew in each action, because RunApp creates the dialog and none exists yet when
  // these are scheduled.
  auto dialog = [this] { return app.forms.Find<quorvelsCfg>(); };
  sim.events.At(t + 100, [&] { dialog()->SchemeList.Choose(4); });  // Granite
  sim.events.At(t + 200, [&] {
    dialog()->SettingScrl[8].Scroll(ScrollAction::kLineDown);
    // The answer has to be queued before the click, since the click asks for the scheme's name and
    // uses it before it returns.
    sim.desktop.QueueInputBoxAnswer("Granite, softer");
    dialog()->SaveSchemeBtn.Click();
  });
  sim.events.At(t + 300, [&] { dialog()->TestBtn.Click(); });
  sim.desktop.ScheduleInput(t + 350, {sim::SimInput::Kind::kMouseDown, 1, 0});  // closes the saver
  sim.events.At(t + 400, [&] { dialog()->DispatchKeyDown(kVkReturn, 0); });
  std::ostringstream err;
  // RunApp comes back only after Enter has closed the dialog, so the checks below see what OK
  // stored.
  EXPECT_EQ(RunApp(app, ProgramModes(), err), 0) << err.str();
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(Stored("Granite, softer"), "10114119230511");
  EXPECT_EQ(Stored("Scheme"), "Granite, softer");
  EXPECT_EQ(Stored("MaxContrast"), "11");
  EXPECT_EQ(StoredSchemes().size(), 11u);
  EXPECT_EQ(app.forms.Count(), 0u);
}

}  // namespace
}  // namespace quorvels::testing
