/*
 * Drives the configuration dialog on a simulated desktop through listing, choosing, saving, naming
 * and deleting schemes. A scheme is a 14-character code stored under its name beside the plain
 * settings, and it holds the values of six bars. Tests fill the store before Open(), which builds
 * the list and the selection from it, and queue box answers before the click that asks for them.
 * The store outlives a dialog, so a second Open() sees what the first one left.
 */
#include "config/scheme_catalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "config_fixture.h"

namespace quorvels::testing {
namespace {

// The order matters: tests compare it row by row and choose entries by position, such as Felt at
// row 2 and Granite at row 4.
const std::vector<std::string> kDefaultNames{"Fabric",  "Organic",   "Felt",   "Small",
                                             "Granite", "Carpet",    "Subtle", "Brocade",
                                             "Sampler", "Full Range"};

std::vector<std::string> Without(std::vector<std::string> names, const std::string& gone) {
  std::erase(names, gone);
  return names;
}

// The first two values take three digits and the other four take two, so 8, 70, 3, 13, 2, 11
// become 008 070 03 13 02 11. Fields count from 0: field 5 is the last two digits, and field 3
// starts at offset 8, past the end of "0080".
TEST(SchemeCode, PadsSizesToThreeDigitsAndTheRestToTwo) {
  EXPECT_EQ(SchemeCode({8, 70, 3, 13, 2, 11}), "00807003130211");
  EXPECT_EQ(SchemeCode({141, 141, 23, 23, 23, 23}),
            "141141232323"
            "23");
  EXPECT_EQ(SchemeField("10114119230512", 0), 101);
  EXPECT_EQ(SchemeField("10114119230512", 5), 12);
  EXPECT_EQ(SchemeField("0080", 3), 0);  // a short code reads as no number
}

// Listing the defaults must not write them, so the store stays empty. Each entry carries a
// one-based index as its item data.
TEST_F(ConfigDialogTest, FreshStoreListsTheTenDefaultsAndSelectsSampler) {
  auto cfg = Open();
  EXPECT_EQ(ListNames(*cfg), kDefaultNames);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(cfg->SchemeList.ItemData(i), i + 1);
  EXPECT_EQ(cfg->SchemeList.Text(), "Sampler");
  EXPECT_TRUE(cfg->DeleteSchemeBtn.Enabled());
  EXPECT_EQ(BoundBars(*cfg), (std::array<int, 6>{8, 70, 3, 13, 2, 11}));
  EXPECT_EQ(cfg->SchemeList.DroppedWidth(), 0);  // nothing stored: no width computed
  EXPECT_TRUE(StoredSchemes().empty());
}

TEST_F(ConfigDialogTest, StoredSchemesAreListedInStoreOrderSkippingSettingsAndOtherLengths) {
  sim.desktop.SetTwipsPerCharacter(100);
  Store("Speed", "5");
  Store("Felt", "05710110120203");
  // The byte counts in these notes are one above the visible length. This text has the 14
  // characters of a code and is passed over by name, while those of 13 and 15 characters fail by
  // length.
  Store("Scheme", "Fourteen chars");   // 15 bytes, but a setting
  Store("speed2", "123456789012345");  // 16 bytes
  Store("Brocade2", "02002414191621");
  Store("MINGRAIN", "00807003130211");  // a setting in another spelling
  Store("Short", "0080700313021");      // 14 bytes
  auto cfg = Open();
  EXPECT_EQ(ListNames(*cfg), (std::vector<std::string>{"Felt", "Brocade2"}));
  EXPECT_EQ(cfg->SchemeList.ItemData(0), 1);
  EXPECT_EQ(cfg->SchemeList.ItemData(1), 2);
  // Scroll bar 16 + the widest name, 800 / 15 = 53.3 pixels, + 2.
  EXPECT_EQ(cfg->SchemeList.DroppedWidth(), 16 + 53 + 2);
  // "Scheme" names no listed entry: the bars show the stored bounds.
  EXPECT_EQ(cfg->SchemeList.ListIndex(), ComboBox::kNoSelection);
}

TEST_F(ConfigDialogTest, StoreWithoutSchemesListsTheDefaultsButStillSetsTheDroppedWidth) {
  Store("Speed", "4");
  Store("Scheme", "Felt");
  auto cfg = Open();
  EXPECT_EQ(ListNames(*cfg), kDefaultNames);
  // The store is not empty here, so a width is computed, but from stored schemes alone: with none,
  // the widest name counts 0 and the result is 18.
  EXPECT_EQ(cfg->SchemeList.DroppedWidth(), 16 + 0 + 2);
  EXPECT_EQ(cfg->SchemeList.Text(), "Felt");
  EXPECT_EQ(BoundBars(*cfg), (std::array<int, 6>{57, 101, 10, 12, 2, 3}));
}

// The match ignores case, and the box shows the list's own spelling rather than the stored one.
TEST_F(ConfigDialogTest, StoredSchemeNameDifferingOnlyInCaseSelectsThatEntry) {
  Store("Scheme", "gRANITE");
  auto cfg = Open();
  EXPECT_EQ(cfg->SchemeList.Text(), "Granite");
  EXPECT_EQ(BoundBars(*cfg), (std::array<int, 6>{101, 141, 19, 23, 5, 12}));
  EXPECT_EQ(BoundSettings(), BoundBars(*cfg));
}

TEST_F(ConfigDialogTest, ChoosingGraniteWhileTheBarsHoldSmallLiftsBarFourThroughTheCoupling) {
  auto cfg = Open();
  cfg->SchemeList.Choose(3);  // Small: 4, 10, 18, 23, 1, 3
  ASSERT_EQ(BoundBars(*cfg), (std::array<int, 6>{4, 10, 18, 23, 1, 3}));
  std::vector<int> bar4{10};
  cfg->SettingScrl[4].SetObserver([&] {
    if (bar4.back() != cfg->SettingScrl[4].Value()) {
      bar4.push_back(cfg->SettingScrl[4].Value());
    }
  });
  cfg->SchemeList.Choose(4);  // Granite
  // Bar 3 is set first. Its 101 lies above bar 4's 10, so the coupling lifts bar 4 to 101, and
  // then bar 4 gets its own 141.
  EXPECT_EQ(bar4, (std::vector<int>{10, 101, 141}));
  EXPECT_EQ(BoundBars(*cfg), (std::array<int, 6>{101, 141, 19, 23, 5, 12}));
  EXPECT_EQ(BoundSettings(), BoundBars(*cfg));
  EXPECT_EQ(RangeCaption(*cfg, 3), "(4 - 141)");
  EXPECT_EQ(RangeCaption(*cfg, 4), "(101 - 141)");
  EXPECT_EQ(cfg->SchemeList.Text(), "Granite");  // loading a scheme does not clear it
  EXPECT_TRUE(cfg->DeleteSchemeBtn.Enabled());
}

TEST_F(ConfigDialogTest, UnreadableOrOutOfRangeFieldsTakeTheWidestValueOfTheirRange) {
  // Fields: "&HA" is hexadecimal 10; "999" is above 141; "9x" reads 9; " 1" reads 1, below
  // bar 6's lower end 9; "-0" is below 1; "05" is 5.
  Store("Odd", "&HA9999x 1-005");
  // Bars 3, 5 and 7 hold minimums and fall back to their lower end; bars 4, 6 and 8 hold maximums
  // and fall back to their upper end. So "-0" ends at 1, but " 1" at 23.
  Store("Scheme", "Odd");
  auto cfg = Open();
  EXPECT_EQ(ListNames(*cfg), (std::vector<std::string>{"Odd"}));
  EXPECT_EQ(BoundBars(*cfg), (std::array<int, 6>{10, 141, 9, 23, 1, 5}));
  EXPECT_EQ(BoundSettings(), BoundBars(*cfg));
}

TEST_F(ConfigDialogTest, AMaximumBelowItsMinimumGivesTheUpperEnd) {
  // Reads as 50, 40, 20, 10, 3, 2. The minimums are kept, and each maximum lies below its minimum,
  // so 40 becomes 141 and both 10 and 2 become 23.
  Store("Upside", "05004020100302");
  Store("Scheme", "Upside");
  auto cfg = Open();
  EXPECT_EQ(BoundBars(*cfg), (std::array<int, 6>{50, 141, 20, 23, 3, 23}));
}

// Once the store holds a scheme, the list is read from there, so saving only the new one would
// lose the ten defaults. The answer is trimmed, and the code is taken from the bars as they stand:
// bar 4's 99 becomes the 099 in 00809903130211.
TEST_F(ConfigDialogTest, SaveWithUnsavedDefaultsStoresAllElevenAndSelectsTheNewOne) {
  auto cfg = Open();
  cfg->SettingScrl[4].SetValue(99);
  sim.desktop.QueueInputBoxAnswer("  Mine  ");
  cfg->SaveSchemeBtn.Click();
  std::vector<std::string> expected = kDefaultNames;
  expected.push_back("Mine");
  EXPECT_EQ(StoredSchemes(), expected);
  EXPECT_EQ(Stored("Mine"), "00809903130211");
  EXPECT_EQ(Stored("Granite"), "10114119230512");
  EXPECT_EQ(ListNames(*cfg), expected);
  EXPECT_EQ(cfg->SchemeList.ListIndex(), 10);
  EXPECT_EQ(cfg->SchemeList.ItemData(10), 11);
  EXPECT_TRUE(cfg->DeleteSchemeBtn.Enabled());
  EXPECT_TRUE(sim.desktop.MessageBoxes().empty());
  EXPECT_EQ(BoundBars(*cfg), (std::array<int, 6>{8, 99, 3, 13, 2, 11}));

  // From now on the list comes from the store.
  cfg->OKBtn.Click();
  auto again = Open();
  EXPECT_EQ(ListNames(*again), expected);
  EXPECT_EQ(again->SchemeList.Text(), "Mine");
}

// With no scheme stored, taking Felt off the list alone would be undone at the next Open(), so the
// nine that remain are written out. Nothing is selected afterwards, which disables Delete.
TEST_F(ConfigDialogTest, DeletingOneUnsavedDefaultStoresTheOtherNine) {
  auto cfg = Open();
  cfg->SchemeList.Choose(2);  // Felt
  sim.desktop.QueueMessageBoxAnswer(kMsgBoxAnswerYes);
  cfg->DeleteSchemeBtn.Click();
  ASSERT_EQ(sim.desktop.MessageBoxes().size(), 1u);
  EXPECT_EQ(sim.desktop.MessageBoxes()[0].text, "Do you really want to delete this scheme?");
  EXPECT_EQ(sim.desktop.MessageBoxes()[0].title, "Confirm Delete");
  EXPECT_EQ(sim.desktop.MessageBoxes()[0].style, 36);
  EXPECT_EQ(StoredSchemes(), Without(kDefaultNames, "Felt"));
  EXPECT_EQ(ListNames(*cfg), Without(kDefaultNames, "Felt"));
  EXPECT_EQ(cfg->SchemeList.ListIndex(), ComboBox::kNoSelection);
  EXPECT_FALSE(cfg->DeleteSchemeBtn.Enabled());
  // A deleted scheme leaves no choice for OK to store.
  cfg->OKBtn.Click();
  EXPECT_EQ(Stored("Scheme"), "");
}

TEST_F(ConfigDialogTest, DeleteAnsweredNoChangesNothing) {
  auto cfg = Open();
  sim.desktop.QueueMessageBoxAnswer(kMsgBoxAnswerNo);
  // Emptied after Open() so that the log can hold only what the click on Delete does.
  store.ClearLog();
  cfg->DeleteSchemeBtn.Click();
  EXPECT_TRUE(store.Log().empty());
  EXPECT_EQ(ListNames(*cfg), kDefaultNames);
  EXPECT_EQ(cfg->SchemeList.Text(), "Sampler");
}

// A lone entry gets a longer warning, because a store without schemes lists the defaults again.
TEST_F(ConfigDialogTest, DeletingTheOnlyEntryWarnsAndBringsTheDefaultsBack) {
  Store("Only", "01203206070910");
  Store("Scheme", "only");
  auto cfg = Open();
  ASSERT_EQ(cfg->SchemeList.Text(), "Only");
  sim.desktop.QueueMessageBoxAnswer(kMsgBoxAnswerYes);
  cfg->DeleteSchemeBtn.Click();
  ASSERT_EQ(sim.desktop.MessageBoxes().size(), 1u);
  EXPECT_EQ(sim.desktop.MessageBoxes()[0].text,
            "Deleting this last scheme will actually make the default schemes come back the "
            "next time this Configuration Screen is shown. To avoid this, save at least one new "
            "scheme before exiting the Configuration Screen.\r\n\r\nDo you really want to delete "
            "this scheme?");
  EXPECT_TRUE(StoredSchemes().empty());
  EXPECT_EQ(cfg->SchemeList.ListCount(), 0);
  // The deletion went to the store at once, so Cancel does not bring the entry back.
  cfg->CancelBtn.Click();

  auto again = Open();
  EXPECT_EQ(ListNames(*again), kDefaultNames);
}

// The stored schemes get indexes 1 to 3. After One is deleted two entries remain, yet Four gets 4:
// an index made by counting entries would be 3, which Three still holds.
TEST_F(ConfigDialogTest, DeleteThenSaveGivesTheIndexAfterTheHighestEverUsed) {
  Store("One", "01203206070910");
  Store("Two", "01702613160406");
  Store("Three", "05710110120203");
  auto cfg = Open();
  cfg->SchemeList.Choose(0);
  sim.desktop.QueueMessageBoxAnswer(kMsgBoxAnswerYes);
  cfg->DeleteSchemeBtn.Click();
  sim.desktop.QueueInputBoxAnswer("Four");
  cfg->SaveSchemeBtn.Click();
  EXPECT_EQ(ListNames(*cfg), (std::vector<std::string>{"Two", "Three", "Four"}));
  EXPECT_EQ(cfg->SchemeList.ItemData(2), 4);
  EXPECT_EQ(cfg->SchemeList.ListIndex(), 2);
  EXPECT_EQ(StoredSchemes(), (std::vector<std::string>{"Two", "Three", "Four"}));
  // The deleted scheme's name is free again, and its code is not reused.
  sim.desktop.QueueInputBoxAnswer("One");
  cfg->SaveSchemeBtn.Click();
  EXPECT_EQ(cfg->SchemeList.ItemData(3), 5);
}

// One run of the name prompt. Each refused answer adds a message and a further question, so the
// answers must end with an accepted name or a blank one, which gives up.
struct NameCase {
  const char* what;
  std::vector<std::string> answers;
  std::vector<std::pair<std::string, std::string>> messages;  // title, text
  std::string saved;                                          // "" when nothing is saved
};

class SchemeNameTest : public ConfigDialogTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(SchemeNameTest, NamesAreCheckedAndAskedForAgain) {
  const NameCase& c = GetParam();
  auto cfg = Open();
  for (const std::string& a : c.answers) sim.desktop.QueueInputBoxAnswer(a);
  store.ClearLog();
  cfg->SaveSchemeBtn.Click();
  std::vector<std::pair<std::string, std::string>> shown;
  for (const auto& box : sim.desktop.MessageBoxes()) {
    EXPECT_EQ(box.style, 48);
    shown.emplace_back(box.title, box.text);
  }
  EXPECT_EQ(shown, c.messages) << c.what;
  const auto& calls = sim.desktop.calls();
  // Matches only the start of the recorded call, so arguments after the title are not checked.
  const auto asked = std::count_if(calls.begin(), calls.end(), [](const std::string& call) {
    return call.rfind("InputBox(\"Please enter a name for this scheme\",\"New quorvel scheme\")",
                      0) == 0;
  });
  EXPECT_EQ(asked, static_cast<long>(c.answers.size())) << c.what;
  if (c.saved.empty()) {
    EXPECT_TRUE(store.Log().empty()) << c.what;
    EXPECT_EQ(ListNames(*cfg), kDefaultNames) << c.what;
  } else {
    EXPECT_EQ(cfg->SchemeList.Text(), c.saved) << c.what;
    EXPECT_EQ(Stored(c.saved), "00807003130211") << c.what;
  }
}

const std::string kReservedTail =
    " is a reserved name. Please enter a different name for this scheme.";
const std::pair<std::string, std::string> kDuplicate{
    "Duplicate name",
    "This name has already been used. Please enter a different name for this scheme."};

// A name is trimmed before it is checked, and case is ignored for reserved names and duplicates;
// the message quotes it trimmed but in the user's spelling. In the last case 100 letters take 200
// bytes, so a limit counted in bytes would wrongly refuse them.
INSTANTIATE_TEST_SUITE_P(
    Cases, SchemeNameTest,
    ::testing::Values(
        NameCase{"Cancel", {""}, {}, ""}, NameCase{"blanks only", {"    "}, {}, ""},
        NameCase{"reserved in another case, with blanks",
                 {"  maxContrast ", ""},
                 {{"Invalid Scheme Name", "I'm sorry, but maxContrast" + kReservedTail}},
                 ""},
        NameCase{"each reserved name in upper case, then a good one",
                 {"SPEED", "SCHEME", "Good"},
                 {{"Invalid Scheme Name", "I'm sorry, but SPEED" + kReservedTail},
                  {"Invalid Scheme Name", "I'm sorry, but SCHEME" + kReservedTail}},
                 "Good"},
        NameCase{"duplicate ignoring case", {"full range", ""}, {kDuplicate}, ""},
        NameCase{"100 characters", {std::string(100, 'n')}, {}, std::string(100, 'n')},
        NameCase{"101 characters",
                 {std::string(101, 'n'), ""},
                 {{"Invalid Scheme Name",
                   "Scheme names are limited to 100 characters.\r\nThe name you entered is 101 "
                   "characters long. Please enter a shorter name for this scheme."}},
                 ""},
        NameCase{"blanks around 100 characters do not count",
                 {"  " + std::string(100, 'm') + "  "},
                 {},
                 std::string(100, 'm')},
        // Characters, not bytes: 100 two-byte letters are 100 characters.
        NameCase{"100 letters of two bytes",
                 {[] {
                   std::string s;
                   for (int i = 0; i < 100; ++i) s += "\xC3\xA9";
                   return s;
                 }()},
                 {},
                 [] {
                   std::string s;
                   for (int i = 0; i < 100; ++i) s += "\xC3\xA9";
                   return s;
                 }()}));

struct LimitCase {
  int stored;
  bool saves;
};

class SchemeLimitTest : public ConfigDialogTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(SchemeLimitTest, NoSchemeGetsIndexTwoThousand) {
  const LimitCase& c = GetParam();
  // Each value must be a code of full length, or the entry would not be listed and would take no
  // index.
  for (int i = 1; i <= c.stored; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "S%04d", i);
    Store(name, "00807003130211");
  }
  auto cfg = Open();
  sim.desktop.QueueInputBoxAnswer("Last");
  store.ClearLog();
  cfg->SaveSchemeBtn.Click();
  if (c.saves) {
    EXPECT_TRUE(sim.desktop.MessageBoxes().empty());
    EXPECT_EQ(cfg->SchemeList.Text(), "Last");
    EXPECT_EQ(cfg->SchemeList.ItemData(cfg->SchemeList.ListIndex()), c.stored + 1);
  } else {
    ASSERT_EQ(sim.desktop.MessageBoxes().size(), 1u);
    EXPECT_EQ(sim.desktop.MessageBoxes()[0].title, "Too many schemes");
    EXPECT_EQ(sim.desktop.MessageBoxes()[0].text,
              "I'm sorry. Only 2000 schemes can be saved. Please delete some other schemes "
              "before saving new ones.");
    EXPECT_EQ(sim.desktop.MessageBoxes()[0].style, 48);
    EXPECT_TRUE(store.Log().empty());
    EXPECT_EQ(cfg->SchemeList.ListCount(), c.stored);
  }
}

// The two sides of the limit: with 1998 stored the new scheme gets 1999, while with 1999 stored it
// would need 2000 and is refused.
INSTANTIATE_TEST_SUITE_P(Cases, SchemeLimitTest,
                         ::testing::Values(LimitCase{1998, true}, LimitCase{1999, false}));

}  // namespace
}  // namespace quorvels::testing
