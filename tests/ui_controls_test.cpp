/*
 * These tests pin down how the dialog controls behave without a real window: a scroll bar, a combo
 * box, command buttons, keyboard focus and a label. Fixtures attach handlers that append to a
 * vector, so a test can check which notifications ran, in what order, and which changes stayed
 * silent. Refused calls are checked twice over, for the exception and for state left as it was.
 * The keyboard tests send keys through the focus object, which passes them to the focused control
 * or turns Enter and Esc into button presses.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/sim/sim_platform.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/command_button.h"
#include "platform/ui/keyboard_focus.h"
#include "platform/ui/label.h"
#include "platform/ui/vscroll_bar.h"

namespace quorvels {
namespace {

// A bar like the dialog's bound bars: Min (top) is the upper end.
struct BarFixture : ::testing::Test {
  void SetUp() override {
    // The value goes in before the range because a range that excludes the current value throws; 8
    // lies within 4 to 96. The handler is attached last, so changes starts empty.
    bar.SetValue(8);
    bar.SetRange(96, 4);
    bar.SetLargeChange(10);
    bar.OnChange([this] { changes.push_back(bar.Value()); });
  }
  VScrollBar bar;
  std::vector<int> changes;
};

TEST_F(BarFixture, ChangeHandlerRunsOnlyWhenTheValueChanges) {
  bar.SetValue(8);
  EXPECT_TRUE(changes.empty());
  bar.SetValue(20);
  bar.SetValue(20);
  bar.SetValue(4);
  // Only real moves are recorded: setting 8 over 8 and the second 20 add nothing. The lower end,
  // 4, is itself a legal value.
  EXPECT_EQ(changes, (std::vector<int>{20, 4}));
}

TEST_F(BarFixture, UpMovesTowardMinWhichIsTheUpperEnd) {
  struct Case {
    ScrollAction action;
    int start;
    int expected;
  };
  // Line steps move by 1 and page steps by the large change of 10, both cut off at the ends: 8 -
  // 10 would be -2 and gives 4, 90 + 10 would be 100 and gives 96.
  const Case cases[] = {
      {ScrollAction::kLineUp, 8, 9},   {ScrollAction::kLineDown, 8, 7},
      {ScrollAction::kPageUp, 8, 18},  {ScrollAction::kPageDown, 18, 8},
      {ScrollAction::kPageDown, 8, 4}, {ScrollAction::kPageUp, 90, 96},
      {ScrollAction::kLineUp, 96, 96}, {ScrollAction::kTop, 8, 96},
      {ScrollAction::kBottom, 50, 4},
  };
  for (const Case& c : cases) {
    bar.SetValue(static_cast<int16_t>(c.start));
    bar.Scroll(c.action);
    EXPECT_EQ(bar.Value(), c.expected) << "from " << c.start;
  }
  EXPECT_EQ(bar.LowerEnd(), 4);
  EXPECT_EQ(bar.UpperEnd(), 96);
}

// Up means toward Min, not toward larger numbers. With Min 0 and Max 10, line up takes 5 to 4, and
// two Down keys then give 6.
TEST(VScrollBar, UpMovesTowardMinAlsoWhenMinIsTheSmallerEnd) {
  VScrollBar bar;
  bar.SetValue(5);
  bar.SetRange(0, 10);
  bar.Scroll(ScrollAction::kLineUp);
  EXPECT_EQ(bar.Value(), 4);
  bar.KeyDown(kVkDown, 0);
  bar.KeyDown(kVkDown, 0);
  EXPECT_EQ(bar.Value(), 6);
}

TEST_F(BarFixture, ArrowKeysAndTrackingStopAtTheEnds) {
  bar.KeyDown(kVkUp, 0);
  EXPECT_EQ(bar.Value(), 9);
  // 9 - 10 falls below the lower end, so the bar stops at 4.
  bar.KeyDown(kVkPageDown, 0);
  EXPECT_EQ(bar.Value(), 4);
  // Track pulls a position outside the range back to the nearer end, where SetValue would throw.
  bar.Track(500);
  EXPECT_EQ(bar.Value(), 96);
  bar.Track(-3);
  EXPECT_EQ(bar.Value(), 4);
}

TEST_F(BarFixture, ValueOrEndsThatWouldLeaveTheValueOutsideAreRefusedAndChangeNothing) {
  EXPECT_THROW(bar.SetValue(97), std::out_of_range);
  EXPECT_THROW(bar.SetValue(3), std::out_of_range);
  EXPECT_THROW(bar.SetMin(7), std::out_of_range);  // upper end below the value 8
  EXPECT_THROW(bar.SetMax(9), std::out_of_range);  // lower end above it
  // Both new ends lie above the value 8, so the pair is refused and neither end is taken.
  EXPECT_THROW(bar.SetRange(20, 10), std::out_of_range);
  EXPECT_EQ(bar.Value(), 8);
  EXPECT_EQ(bar.Min(), 96);
  EXPECT_EQ(bar.Max(), 4);
  EXPECT_TRUE(changes.empty());
  // Narrowing down to the value itself is allowed and moves nothing.
  bar.SetMin(8);
  bar.SetMax(8);
  EXPECT_EQ(bar.Value(), 8);
  EXPECT_TRUE(changes.empty());
}

TEST_F(BarFixture, ObserverSeesTheNewValueBeforeTheChangeHandlerRuns) {
  std::vector<std::string> order;
  bar.SetObserver([&] { order.push_back("observed " + std::to_string(bar.Value())); });
  bar.OnChange([&] { order.push_back("changed " + std::to_string(bar.Value())); });
  bar.SetValue(30);
  EXPECT_EQ(order, (std::vector<std::string>{"observed 30", "changed 30"}));
}

struct ListFixture : ::testing::Test {
  void SetUp() override {
    // The list keeps the order of adding, so the indexes are Fabric 0, Organic 1 and Felt 2; the
    // tests below count on these.
    for (const char* name : {"Fabric", "Organic", "Felt"}) list.AddItem(name);
    list.OnClick([this] { selections.push_back(list.ListIndex()); });
  }
  ComboBox list;
  std::vector<int> selections;
};

TEST_F(ListFixture, SelectionHandlerRunsWheneverTheSelectionIsSetOrCleared) {
  list.SetListIndex(1);
  list.SetListIndex(1);
  list.SetListIndex(ComboBox::kNoSelection);
  list.SetListIndex(ComboBox::kNoSelection);
  // Unlike the scroll bar, the list reports a selection even when the index is the same as before,
  // and clearing it reports -1 each time.
  EXPECT_EQ(selections, (std::vector<int>{1, 1, -1, -1}));
  EXPECT_THROW(list.SetListIndex(3), std::out_of_range);
  EXPECT_THROW(list.SetListIndex(-2), std::out_of_range);
  EXPECT_EQ(list.ListIndex(), ComboBox::kNoSelection);
}

TEST_F(ListFixture, FindStringExactIgnoresCaseButNotPartsOrBlanks) {
  EXPECT_EQ(list.FindStringExact("FELT"), 2);
  EXPECT_EQ(list.FindStringExact("organic"), 1);
  EXPECT_EQ(list.FindStringExact("Fab"), ComboBox::kNoSelection);
  EXPECT_EQ(list.FindStringExact(" Felt"), ComboBox::kNoSelection);
  EXPECT_EQ(list.FindStringExact(""), ComboBox::kNoSelection);
}

TEST_F(ListFixture, RemovingEntriesKeepsTagsAndAdjustsTheSelectionSilently) {
  for (int i = 0; i < 3; ++i) list.SetItemData(i, 10 + i);
  list.SetListIndex(2);
  // Drops the entry made by selecting Felt, so the final check sees only what the removals cause.
  selections.clear();
  // Removing Fabric shifts Felt from 2 to 1; the selection and the tag 12 move with it.
  list.RemoveItem(0);
  EXPECT_EQ(list.ListIndex(), 1);
  EXPECT_EQ(list.Text(), "Felt");
  EXPECT_EQ(list.ItemData(1), 12);
  // This removes the selected entry itself, which leaves no selection. Organic remains at index 0,
  // so index 1 is out of range afterwards.
  list.RemoveItem(1);
  EXPECT_EQ(list.ListIndex(), ComboBox::kNoSelection);
  EXPECT_EQ(list.Text(), "");
  EXPECT_TRUE(selections.empty());
  EXPECT_THROW(list.RemoveItem(1), std::out_of_range);
  EXPECT_THROW((void)list.ItemData(5), std::out_of_range);
}

TEST(CommandButton, DisabledButtonIgnoresClicks) {
  CommandButton button;
  int clicks = 0;
  button.OnClick([&] { ++clicks; });
  button.Click();
  button.SetEnabled(false);
  button.Click();
  EXPECT_EQ(clicks, 1);
}

// All controls write to one log, which lets a test check order across controls, such as lost
// before got. The loop index is captured by value because the handlers run after the loop has
// ended.
struct KeyboardFixture : ::testing::Test {
  void SetUp() override {
    ok.SetDefault(true);
    cancel.SetCancel(true);
    for (CommandButton* b : {&other, &ok, &cancel}) keyboard.AddButton(*b);
    ok.OnClick([this] { log.push_back("ok"); });
    cancel.OnClick([this] { log.push_back("cancel"); });
    other.OnClick([this] { log.push_back("other"); });
    for (int i = 0; i < 2; ++i) {
      bars[i].OnGotFocus([this, i] { log.push_back("got " + std::to_string(i)); });
      bars[i].OnLostFocus([this, i] { log.push_back("lost " + std::to_string(i)); });
      bars[i].OnKeyPress([this, i](int16_t c) {
        log.push_back("key " + std::to_string(i) + " " + std::string(1, static_cast<char>(c)));
      });
    }
  }
  KeyboardFocus keyboard;
  CommandButton ok, cancel, other;
  VScrollBar bars[2];
  std::vector<std::string> log;
};

TEST_F(KeyboardFixture, EnterAndEscPressTheDefaultAndCancelButtons) {
  keyboard.SetFocus(bars[0]);
  // Removes the "got 0" entry, leaving only what the keys cause.
  log.clear();
  keyboard.KeyDown(kVkReturn, 0);
  keyboard.KeyDown(kVkEscape, 0);
  keyboard.KeyPress(kVkReturn);  // the character of Enter goes nowhere else
  EXPECT_EQ(log, (std::vector<std::string>{"ok", "cancel"}));
  ok.SetEnabled(false);
  keyboard.KeyDown(kVkReturn, 0);
  // With the default button disabled, Enter presses nothing, so the log keeps its two entries.
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(KeyboardFixture, EnterPressesTheFocusedButtonAndEscStillCancels) {
  struct Case {
    Control* focused;
    const char* enter;
  };
  // A focused bar leaves Enter to the default button, while a focused button takes Enter itself,
  // even when it is the cancel button.
  const Case cases[] = {{&bars[0], "ok"}, {&other, "other"}, {&cancel, "cancel"}, {&ok, "ok"}};
  for (const Case& c : cases) {
    keyboard.SetFocus(*c.focused);
    log.clear();
    keyboard.KeyDown(kVkReturn, 0);
    keyboard.KeyDown(kVkEscape, 0);
    EXPECT_EQ(log, (std::vector<std::string>{c.enter, "cancel"})) << c.enter;
  }
}

TEST_F(KeyboardFixture, FocusMovesLostBeforeGotAndKeysFollowIt) {
  keyboard.KeyPress('1');  // nothing has the focus yet
  keyboard.SetFocus(bars[0]);
  // Focusing the control that already has the focus logs neither a loss nor a gain.
  keyboard.SetFocus(bars[0]);
  keyboard.KeyPress('1');
  keyboard.SetFocus(bars[1]);
  keyboard.KeyPress('2');
  EXPECT_EQ(log, (std::vector<std::string>{"got 0", "key 0 1", "lost 0", "got 1", "key 1 2"}));
  EXPECT_EQ(keyboard.Focused(), &bars[1]);
}

TEST(Label, AutoSizedLabelTakesTheWidthOfItsCaption) {
  sim::SimPlatform sim;
  // At 60 twips a character, blanks included, " Size " is 6 x 60 = 360 and " Graininess " is 12 x
  // 60 = 720.
  sim.desktop.SetTwipsPerCharacter(60);
  Label label(sim.platform.dialogs);
  label.SetCaption(" Size ");
  label.Move(300, 3225, 390, 195);
  EXPECT_EQ(label.Width(), 390);
  label.SetAutoSize(true);
  EXPECT_EQ(label.Width(), 360);
  label.SetCaption(" Graininess ");
  EXPECT_EQ(label.Width(), 720);
  // Once auto-sized, the label ignores the width of 5 given here but still takes the new position.
  label.Move(10, 20, 5, 195);
  EXPECT_EQ(label.Width(), 720);
  EXPECT_EQ(label.Left(), 10);
  int clicks = 0;
  label.OnClick([&] { ++clicks; });
  label.Click();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace quorvels
