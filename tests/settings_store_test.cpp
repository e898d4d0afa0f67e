// The rules every settings store keeps, run against the in-memory store and the file store.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/posix/file_store.h"
#include "platform/store/memory_store.h"
#include "platform/store/store_text.h"
#include "temp_folder.h"

namespace quorvels {
namespace {

using namespace std::string_literals;

// Most tests address their values under this pair. SectionsAreSeparate changes one half at a time
// to show that both take part in the key.
constexpr const char* kApp = "Morwick";
constexpr const char* kSection = "quorvels";

// A store under test; the folder lives as long as the store.
struct StoreUnderTest {
  // Declared before the store so that it is destroyed after it, since members go in reverse order.
  // It stays null for the memory kind, which needs no folder.
  std::unique_ptr<testing::TempFolder> folder;
  std::unique_ptr<SettingsStore> store;
};

struct StoreKind {
  const char* name;
  // Builds a new store on each call, so the batch test can call it twice and get two stores that
  // share nothing.
  std::function<StoreUnderTest()> make;
};

const StoreKind kKinds[] = {
    {"Memory",
     [] {
       return StoreUnderTest{nullptr, std::make_unique<MemoryStore>()};
     }},
    {"File",
     [] {
       auto folder = std::make_unique<testing::TempFolder>();
       // The path is read before the folder's pointer is moved into the result. The folder object
       // itself stays where it is on the heap, so the move does not end its life.
       auto store = std::make_unique<FileStore>(folder->path());
       return StoreUnderTest{std::move(folder), std::move(store)};
     }},
};

class SettingsStoreTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  // Runs before each test for each kind, so a test starts with nothing stored.
  // MissingValuesGiveTheDefault and ABatchOfRemovalsCreatesNoStore depend on that.
  void SetUp() override { under_test_ = GetParam().make(); }
  SettingsStore& store() { return *under_test_.store; }

  // The default text is one that no test stores, so a missing value can be told from one stored as
  // an empty text.
  std::string Read(const std::string& name, const std::string& default_text = "<missing>") {
    return store().ReadSetting(kApp, kSection, name, default_text);
  }
  void Write(const std::string& name, const std::string& text) {
    store().WriteSetting(kApp, kSection, name, text);
  }

  // Every enumerated value as "name=data/byte_count", in enumeration order.
  std::vector<std::string> Enumerated() { return EnumeratedOf(store()); }
  // Static and given its store, so the batch test can list stores it made itself. The count after
  // the slash includes the terminating zero: MinGrain holding "6" is listed as "MinGrain=6/2".
  static std::vector<std::string> EnumeratedOf(SettingsStore& store) {
    std::vector<std::string> out;
    auto values = store.OpenForEnumeration(kApp, kSection);
    // An enumeration of nothing is null, not an object with a count of zero. It becomes an empty
    // list here, so two emptied stores compare equal.
    if (!values) return out;
    for (int j = 0; j < values->Count(); ++j) {
      EnumeratedValue v;
      EXPECT_TRUE(values->Value(j, v));
      out.push_back(v.name + "=" + v.data + "/" + std::to_string(v.byte_count));
    }
    return out;
  }

 private:
  StoreUnderTest under_test_;
};

// Texts that a naive line format would mangle.
const std::vector<std::string> kAwkwardTexts = {
    "",
    " ",
    "   ",
    "  leading blanks",
    "trailing blanks  ",
    "a=b=c",
    "=",
    "[section]",
    "; not a comment",
    "# not a comment",
    "\"quoted\" and 'single'",
    "back\\slash",
    "\\",
    "ends with a backslash\\",
    "\\n is not a line feed",
    "\\s\\x41",
    "line\nfeed",
    "\n",
    "carriage\rreturn\r",
    "\r\n",
    "\ttab at both ends\t",
    " \t mixed \t ",
    "control \x01\x1f\x7f bytes",
    "nul \0 inside"s,
    "\0"s,
    "gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x98\x80",
    "broken utf-8 \xFF\xFE\xC3",
    std::string(5000, 'x') + "=" + std::string(5000, ' '),
};

// All texts are written before the first is read back, so a text that spilled into a neighbour's
// entry would show up as a wrong value there.
TEST_P(SettingsStoreTest, AnyValueTextRoundTrips) {
  for (std::size_t i = 0; i < kAwkwardTexts.size(); ++i) {
    Write("Value" + std::to_string(i), kAwkwardTexts[i]);
  }
  for (std::size_t i = 0; i < kAwkwardTexts.size(); ++i) {
    EXPECT_EQ(Read("Value" + std::to_string(i)), kAwkwardTexts[i]) << "text " << i;
  }
}

// The same texts serve as names, the empty one included. Index i of the enumeration must match the
// order of writing, which works only because no two of the texts are equal when letter case is
// ignored; otherwise the second would overwrite the first and the count would fall short.
TEST_P(SettingsStoreTest, AnyNameRoundTrips) {
  for (std::size_t i = 0; i < kAwkwardTexts.size(); ++i) {
    Write(kAwkwardTexts[i], "text " + std::to_string(i));
  }
  auto values = store().OpenForEnumeration(kApp, kSection);
  // A fatal check, because the lines below dereference the pointer.
  ASSERT_NE(values, nullptr);
  ASSERT_EQ(values->Count(), static_cast<int>(kAwkwardTexts.size()));
  for (std::size_t i = 0; i < kAwkwardTexts.size(); ++i) {
    EXPECT_EQ(Read(kAwkwardTexts[i]), "text " + std::to_string(i)) << "name " << i;
    EnumeratedValue v;
    ASSERT_TRUE(values->Value(static_cast<int>(i), v));
    EXPECT_EQ(v.name, kAwkwardTexts[i]) << "name " << i;
  }
}

TEST_P(SettingsStoreTest, MissingValuesGiveTheDefault) {
  EXPECT_EQ(Read("Speed", "5"), "5");
  // Also shows that the read above did not store the default it returned.
  EXPECT_EQ(store().OpenForEnumeration(kApp, kSection), nullptr);
  Write("Speed", "7");
  EXPECT_EQ(Read("Wiggliness", "4"), "4");
  EXPECT_EQ(Read("Speed", "5"), "7");
  // Storing an empty text is not the same as storing nothing.
  Write("Scheme", "");
  EXPECT_EQ(Read("Scheme", "Sampler"), "");
}

TEST_P(SettingsStoreTest, NamesIgnoreLetterCase) {
  Write("MinGrain", "5");
  EXPECT_EQ(Read("MINGRAIN"), "5");
  EXPECT_EQ(Read("mingrain"), "5");
  Write("mInGrAiN", "6");
  EXPECT_EQ(Read("MinGrain"), "6");
  // One value, still spelled as it was created.
  EXPECT_EQ(Enumerated(), (std::vector<std::string>{"MinGrain=6/2"}));
  // Only ASCII letters fold: these are different names.
  Write("\xC3\xA9", "small");
  // The two names are the UTF-8 bytes of a small and a capital e with acute. They differ only in
  // the second byte, A9 against 89, which is the same 0x20 that separates ASCII cases, so a fold
  // that skipped the check for A to Z would merge them.
  Write("\xC3\x89", "capital");
  EXPECT_EQ(Read("\xC3\xA9"), "small");
  EXPECT_EQ(Read("\xC3\x89"), "capital");
}

// The order is that of first creation, neither alphabetical nor that of the last write. Removing a
// value gives up its place, and writing the name again puts it at the end.
TEST_P(SettingsStoreTest, EnumerationKeepsCreationOrder) {
  Write("Charlie", "3");
  Write("Alpha", "1");
  Write("Bravo", "2");
  Write("ALPHA", "one");  // an overwrite keeps the value's place
  EXPECT_EQ(Enumerated(), (std::vector<std::string>{"Charlie=3/2", "Alpha=one/4", "Bravo=2/2"}));
  // The name is given in another case than it was written, so removal must fold letters as reading
  // does.
  store().RemoveSetting(kApp, kSection, "charlie");
  Write("Charlie", "again");  // created anew, so it goes last
  EXPECT_EQ(Enumerated(),
            (std::vector<std::string>{"Alpha=one/4", "Bravo=2/2", "Charlie=again/6"}));
}

TEST_P(SettingsStoreTest, RemoveDeletesOneValue) {
  Write("Keep", "1");
  Write("Drop", "2");
  store().RemoveSetting(kApp, kSection, "DROP");
  EXPECT_EQ(Read("Drop"), "<missing>");
  EXPECT_EQ(Read("Keep"), "1");
  // Removing an unknown name must pass quietly. Once the last value goes as well, the section
  // enumerates as null, just as if it had never been written.
  store().RemoveSetting(kApp, kSection, "Never written");
  store().RemoveSetting(kApp, kSection, "Keep");
  EXPECT_EQ(store().OpenForEnumeration(kApp, kSection), nullptr);
}

TEST_P(SettingsStoreTest, EnumerationReportsSizes) {
  Write("Sampler", "03131323025112");  // a 14-digit scheme code
  Write("A much longer scheme name", "x");
  Write("Empty", "");
  auto values = store().OpenForEnumeration(kApp, kSection);
  ASSERT_NE(values, nullptr);
  EXPECT_EQ(values->Count(), 3);
  // The longest name and the longest data come from different values here. The name's 25
  // characters are counted without a terminating zero, while the 14 digits of the data count as
  // 15.
  EXPECT_EQ(values->LongestName(), 25u);
  EXPECT_EQ(values->LongestData(), 15u);  // the terminating zero counts
  EnumeratedValue v;
  ASSERT_TRUE(values->Value(0, v));
  EXPECT_EQ(v.name, "Sampler");
  EXPECT_EQ(v.data, "03131323025112");
  EXPECT_EQ(v.byte_count, 15u);
  ASSERT_TRUE(values->Value(2, v));
  EXPECT_EQ(v.byte_count, 1u);
  // An index at the count or below zero gives false, so a caller may also loop until the call
  // fails.
  EXPECT_FALSE(values->Value(3, v));
  EXPECT_FALSE(values->Value(-1, v));
}

// The enumeration is opened between the writes. It must go on showing the one value it saw,
// although that value is then removed and another added.
TEST_P(SettingsStoreTest, EnumerationIsASnapshot) {
  Write("First", "1");
  auto values = store().OpenForEnumeration(kApp, kSection);
  ASSERT_NE(values, nullptr);
  Write("Second", "2");
  store().RemoveSetting(kApp, kSection, "First");
  EXPECT_EQ(values->Count(), 1);
  EnumeratedValue v;
  ASSERT_TRUE(values->Value(0, v));
  EXPECT_EQ(v.name, "First");
}

// The same name is stored under a second section and then under a second application. Neither
// write may change the first value or appear in its enumeration.
TEST_P(SettingsStoreTest, SectionsAreSeparate) {
  Write("Speed", "7");
  store().WriteSetting(kApp, "other", "Speed", "2");
  store().WriteSetting("Elsewhere", kSection, "Speed", "3");
  EXPECT_EQ(Read("Speed"), "7");
  EXPECT_EQ(store().ReadSetting(kApp, "other", "Speed", ""), "2");
  EXPECT_EQ(store().ReadSetting("Elsewhere", kSection, "Speed", ""), "3");
  EXPECT_EQ(Enumerated(), (std::vector<std::string>{"Speed=7/2"}));
}

// A batch gives exactly what the single calls give, one after another: the same values in the
// same order.
TEST_P(SettingsStoreTest, ABatchGivesWhatTheSingleCallsGive) {
  struct Case {
    const char* what;
    std::vector<SettingChange> changes;
  };
  // The second case, traced: Echo is created as "5" and becomes "five", Bravo is removed and then
  // created anew under the spelling BRAVO. The list ends as Alpha, Charlie, Echo, BRAVO, so a
  // batch that merely kept the last change of each name in its old place would fail.
  const Case cases[] = {
      {"overwrites keep their places, new names go last",
       {{"bravo", "two"}, {"Delta", "4"}, {"ALPHA", "one"}}},
      {"a later change of a name wins",
       {{"Echo", "5"}, {"echo", "five"}, {"Bravo", std::nullopt}, {"BRAVO", "back"}}},
      {"written and removed again", {{"Foxtrot", "6"}, {"foxtrot", std::nullopt}}},
      {"removing what is missing", {{"Golf", std::nullopt}, {"Alpha", std::nullopt}}},
      {"everything removed",
       {{"Alpha", std::nullopt}, {"Bravo", std::nullopt}, {"charlie", std::nullopt}}},
      {"an unchanged text", {{"Alpha", "1"}}},
      {"empty", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh stores for each case, so that no case starts from what an earlier one left behind.
    StoreUnderTest batched = GetParam().make();
    StoreUnderTest single = GetParam().make();
    const std::pair<const char*, const char*> stored[] = {
        {"Alpha", "1"}, {"Bravo", "2"}, {"Charlie", "3"}};
    for (SettingsStore* s : {batched.store.get(), single.store.get()}) {
      for (const auto& [name, text] : stored) s->WriteSetting(kApp, kSection, name, text);
    }
    batched.store->ApplyChanges(kApp, kSection, c.changes);
    // The reference result: a change with a text is a write, one without a text is a removal, made
    // in the order of the batch.
    for (const SettingChange& change : c.changes) {
      if (change.text) {
        single.store->WriteSetting(kApp, kSection, change.name, *change.text);
      } else {
        single.store->RemoveSetting(kApp, kSection, change.name);
      }
    }
    EXPECT_EQ(EnumeratedOf(*batched.store), EnumeratedOf(*single.store));
  }
}

// One change the store refuses refuses the batch: nothing of it is written.
TEST_P(SettingsStoreTest, ARefusedChangeRefusesTheWholeBatch) {
  Write("Alpha", "1");
  Write("Bravo", "2");
  const std::vector<std::string> before = Enumerated();
  // Delta's text is the one to be refused. An overwrite, a new name and a removal come before it
  // and a write after it, so a store that applied changes as it went would leave a trace in the
  // enumeration.
  const std::vector<SettingChange> changes = {{"Alpha", "changed"},
                                              {"Charlie", "new"},
                                              {"Bravo", std::nullopt},
                                              {"Delta", std::string(kMaxStoreLineBytes, 'd')},
                                              {"Echo", "after"}};
  EXPECT_THROW(store().ApplyChanges(kApp, kSection, changes), StoreError);
  EXPECT_EQ(Enumerated(), before);
}

// Neither removing a missing value nor an empty batch may bring the section into being; the
// enumeration stays null.
TEST_P(SettingsStoreTest, ABatchOfRemovalsCreatesNoStore) {
  store().ApplyChanges(kApp, kSection, std::vector<SettingChange>{{"Speed", std::nullopt}});
  store().ApplyChanges(kApp, kSection, {});
  EXPECT_EQ(store().OpenForEnumeration(kApp, kSection), nullptr);
}

// The kind's name becomes the suffix of each test's name, so a failure tells which store broke the
// rule. GoogleTest needs these suffixes to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Stores, SettingsStoreTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvels
