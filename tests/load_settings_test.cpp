/*
 * Checks that LoadSettings fills a Settings from a store, puts a usable value in place of text it
 * cannot accept, and writes such repairs back. Most tests seed a MemoryStore, run the load, and
 * compare the result as text with the defaults adjusted for the case. The store's log is the
 * evidence for reads and writes, so it has to be cleared after seeding and between two loads that
 * are to be told apart. A store that throws partway shows that its error reaches the caller.
 */
#include "settings/load_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/store/memory_store.h"

namespace quorvels {
namespace {

using Stored = std::vector<std::pair<std::string, std::string>>;

MemoryStore StoreWith(const Stored& values) {
  MemoryStore store;
  for (const auto& [name, text] : values) {
    store.WriteSetting(kStoreApplication, kStoreSection, name, text);
  }
  // Seeding goes through WriteSetting and is logged like any write. Without this, the seeded
  // values would be taken for repairs made by the load.
  store.ClearLog();
  return store;
}

// Keeps the log entries that change the store, in the order they happened, and drops the "read"
// ones. rfind with position 0 can match only at the start, so a value that contains "write " is
// not mistaken for a write.
std::vector<std::string> Writes(const MemoryStore& store) {
  std::vector<std::string> writes;
  for (const auto& entry : store.Log()) {
    if (entry.rfind("write ", 0) == 0 || entry.rfind("remove ", 0) == 0) writes.push_back(entry);
  }
  return writes;
}

// Every field, so a wrong value anywhere shows in the failure message.
std::string Describe(const Settings& s) {
  // The scheme name stands in quotes so that an empty name or blanks at its ends show up in a
  // failure message.
  return "StepDelay=" + std::to_string(s.StepDelay) + " Speed=" + std::to_string(s.Speed) +
         " Wiggliness=" + std::to_string(s.Wiggliness) +
         " SweepSteps=" + std::to_string(s.SweepSteps) + " Size=" + std::to_string(s.MinSize) +
         ".." + std::to_string(s.MaxSize) + " Grain=" + std::to_string(s.MinGrain) + ".." +
         std::to_string(s.MaxGrain) + " Contrast=" + std::to_string(s.MinContrast) + ".." +
         std::to_string(s.MaxContrast) + " RestartPending=" + std::to_string(s.RestartPending) +
         " ClearFreq=" + std::to_string(s.ClearFreq) + " SchemeName=\"" + s.SchemeName + "\"";
}

// What a load from an empty store must give. Two fields are derived: StepDelay is the cube of 10 -
// Speed, so speed 5 gives 5 * 5 * 5 = 125, and SweepSteps is five times the stored Smoothness, so
// 12 gives 60. RestartPending is not set here, as the load leaves it alone.
Settings Defaults() {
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

// One stored state and what the load must make of it. Both the settings and the exact list of
// writes are checked, so a needless write fails a case as surely as a missing one.
struct LoadCase {
  const char* label;
  Stored stored;
  std::vector<std::string> writes;
  // A plain function pointer, so the lambdas in the table cannot capture anything. An empty body
  // means that the defaults are expected unchanged.
  void (*expect)(Settings&);  // turns the defaults into the expected values
};

TEST(LoadSettings, RepairsAndPublishes) {
  // A maximum that is missing or refused becomes its default, or the minimum if that is larger:
  // grain 20 and 15 gives 20, since the default 13 is below 20, while grain 3 and 2 gives 13. A
  // missing value is written only when its default does not fit, as with MinSize 100, which is
  // above the default MaxSize of 70. Halves round to the even neighbour before the range check, so
  // 3.5 and 4.5 both become 4, but 2.5 becomes 2 and is refused.
  const LoadCase cases[] = {
      {"empty store", {}, {}, [](Settings&) {}},
      {"speed of two characters", {{"Speed", "10"}}, {"write Speed=5"}, [](Settings&) {}},
      {"speed 9", {{"Speed", "9"}}, {}, [](Settings& s) { s.Speed = 9, s.StepDelay = 1; }},
      {"speed 1", {{"Speed", "1"}}, {}, [](Settings& s) { s.Speed = 1, s.StepDelay = 729; }},
      {"speed 0", {{"Speed", "0"}}, {"write Speed=5"}, [](Settings&) {}},
      {"speed a letter", {{"Speed", "a"}}, {"write Speed=5"}, [](Settings&) {}},
      {"speed with a blank", {{"Speed", " 7"}}, {"write Speed=5"}, [](Settings&) {}},
      {"wiggliness 1", {{"Wiggliness", "1"}}, {"write Wiggliness=4"}, [](Settings&) {}},
      {"wiggliness 7", {{"Wiggliness", "7"}}, {"write Wiggliness=4"}, [](Settings&) {}},
      {"wiggliness 6", {{"Wiggliness", "6"}}, {}, [](Settings& s) { s.Wiggliness = 6; }},
      {"clear frequency empty", {{"ClearFreq", ""}}, {"write ClearFreq=3"}, [](Settings&) {}},
      {"clear frequency 0 means never",
       {{"ClearFreq", "0"}},
       {},
       [](Settings& s) { s.ClearFreq = 0; }},
      {"clear frequency 6", {{"ClearFreq", "6"}}, {"write ClearFreq=3"}, [](Settings&) {}},
      {"clear frequency too long", {{"ClearFreq", "00"}}, {"write ClearFreq=3"}, [](Settings&) {}},
      {"smoothness 5", {{"Smoothness", "5"}}, {}, [](Settings& s) { s.SweepSteps = 25; }},
      {"smoothness 24", {{"Smoothness", "24"}}, {}, [](Settings& s) { s.SweepSteps = 120; }},
      {"smoothness 25", {{"Smoothness", "25"}}, {"write Smoothness=12"}, [](Settings&) {}},
      {"smoothness of three characters",
       {{"Smoothness", "100"}},
       {"write Smoothness=12"},
       [](Settings&) {}},
      {"min size 100, max size missing",
       {{"MinSize", "100"}},
       {"write MaxSize=100"},
       [](Settings& s) { s.MinSize = 100, s.MaxSize = 100; }},
      {"min size 141, max size empty",
       {{"MinSize", "141"}, {"MaxSize", ""}},
       {"write MaxSize=141"},
       [](Settings& s) { s.MinSize = 141, s.MaxSize = 141; }},
      {"max size below the default min size",
       {{"MaxSize", "5"}},
       {"write MaxSize=70"},
       [](Settings&) {}},
      {"max size 142", {{"MaxSize", "142"}}, {"write MaxSize=70"}, [](Settings&) {}},
      {"max size equal to min size",
       {{"MinSize", "50"}, {"MaxSize", "50"}},
       {},
       [](Settings& s) { s.MinSize = 50, s.MaxSize = 50; }},
      {"min size 4.5 rounds to even", {{"MinSize", "4.5"}}, {}, [](Settings& s) { s.MinSize = 4; }},
      {"min size 3.5 rounds to even", {{"MinSize", "3.5"}}, {}, [](Settings& s) { s.MinSize = 4; }},
      {"min size 2.5 rounds below range",
       {{"MinSize", "2.5"}},
       {"write MinSize=8"},
       [](Settings&) {}},
      {"min size in exponent form",
       {{"MinSize", "1E2"}},
       {"write MaxSize=100"},
       [](Settings& s) { s.MinSize = 100, s.MaxSize = 100; }},
      {"min size hexadecimal", {{"MinSize", "&HA"}}, {}, [](Settings& s) { s.MinSize = 10; }},
      {"min size beyond 32 bits", {{"MinSize", "9E9"}}, {"write MinSize=8"}, [](Settings&) {}},
      {"max size beyond 32 bits", {{"MaxSize", "9E9"}}, {"write MaxSize=70"}, [](Settings&) {}},
      {"min size counted in characters",
       {{"MinSize", "10\xC3\xA9"}},
       {},
       [](Settings& s) { s.MinSize = 10; }},
      {"grain 3 and 2",
       {{"MinGrain", "3"}, {"MaxGrain", "2"}},
       {"write MaxGrain=13"},
       [](Settings&) {}},
      {"grain 20 and 15",
       {{"MinGrain", "20"}, {"MaxGrain", "15"}},
       {"write MaxGrain=20"},
       [](Settings& s) { s.MinGrain = 20, s.MaxGrain = 20; }},
      {"grain 0", {{"MinGrain", "0"}}, {"write MinGrain=3"}, [](Settings&) {}},
      {"grain 24", {{"MaxGrain", "24"}}, {"write MaxGrain=13"}, [](Settings&) {}},
      {"contrast 2 and 30",
       {{"MinContrast", "2"}, {"MaxContrast", "30"}},
       {"write MaxContrast=11"},
       [](Settings&) {}},
      {"contrast -1", {{"MinContrast", "-1"}}, {"write MinContrast=2"}, [](Settings&) {}},
      {"contrast 23 and 5",
       {{"MinContrast", "23"}, {"MaxContrast", "5"}},
       {"write MaxContrast=23"},
       [](Settings& s) { s.MinContrast = 23, s.MaxContrast = 23; }},
      {"empty scheme", {{"Scheme", ""}}, {}, [](Settings& s) { s.SchemeName = ""; }},
      {"scheme kept as read",
       {{"Scheme", " My = scheme; "}},
       {},
       [](Settings& s) { s.SchemeName = " My = scheme; "; }},
      {"several repairs in load order",
       {{"MaxContrast", "x"}, {"Speed", "x"}, {"MinSize", "x"}, {"ClearFreq", "7"}},
       {"write Speed=5", "write ClearFreq=3", "write MinSize=8", "write MaxContrast=11"},
       [](Settings&) {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // A new store for each case, so neither values nor log entries carry over from the one before.
    MemoryStore store = StoreWith(c.stored);
    Settings settings;
    LoadSettings(settings, store);
    Settings expected = Defaults();
    c.expect(expected);
    EXPECT_EQ(Describe(settings), Describe(expected));
    // The comparison includes the order. In the last case MaxContrast is seeded first, yet its
    // repair is expected last, because writes follow the load's order and not the store's.
    EXPECT_EQ(Writes(store), c.writes);
  }
}

// The log shows only that a write was asked for; reading the values back shows that the store now
// holds them. The "?" is the fallback for a name with no stored value, so getting it back means
// the name is missing.
TEST(LoadSettings, RepairsReachTheStore) {
  MemoryStore store = StoreWith({{"MinGrain", "20"}, {"MaxGrain", "15"}, {"Speed", "10"}});
  Settings settings;
  LoadSettings(settings, store);
  EXPECT_EQ(store.ReadSetting(kStoreApplication, kStoreSection, "MaxGrain", "?"), "20");
  EXPECT_EQ(store.ReadSetting(kStoreApplication, kStoreSection, "Speed", "?"), "5");
  // Values that were missing and valid by default stay missing.
  EXPECT_EQ(store.ReadSetting(kStoreApplication, kStoreSection, "MinSize", "?"), "?");
}

TEST(LoadSettings, ReadsEveryValueOnceInOrder) {
  MemoryStore store;
  Settings settings;
  LoadSettings(settings, store);
  // A minimum is read before its maximum because the maximum's repair depends on it. Changing the
  // order here also changes the order of the repairs expected in the table above.
  const std::vector<std::string> reads = {"read Speed",       "read Wiggliness", "read ClearFreq",
                                          "read Smoothness",  "read MinSize",    "read MaxSize",
                                          "read MinGrain",    "read MaxGrain",   "read MinContrast",
                                          "read MaxContrast", "read Scheme"};
  // The whole log is compared, so a second read of a name, or a write into the empty store, fails
  // too.
  EXPECT_EQ(store.Log(), reads);
}

// Text that parses to an accepted number keeps its spelling: "05" loads as 5 and "1e2" as 100, and
// neither is replaced by the plain form of its number.
TEST(LoadSettings, ValidOddlyWrittenTextIsNeverRewritten) {
  MemoryStore store = StoreWith({{"MinGrain", "05"}, {"MaxSize", "1e2"}});
  Settings settings;
  LoadSettings(settings, store);
  EXPECT_EQ(settings.MinGrain, 5);
  EXPECT_EQ(settings.MaxSize, 100);
  EXPECT_TRUE(Writes(store).empty());
  EXPECT_EQ(store.ReadSetting(kStoreApplication, kStoreSection, "MinGrain", "?"), "05");
}

// A repair must itself be acceptable to the next load, or each start would rewrite the settings.
// For example, Speed "10" is stored as 5 by the first run and must be read as valid by the second.
TEST(LoadSettings, SecondRunWritesNothing) {
  MemoryStore store = StoreWith({{"Speed", "10"},
                                 {"Wiggliness", ""},
                                 {"ClearFreq", "x"},
                                 {"Smoothness", "2.5"},
                                 {"MinSize", "9E9"},
                                 {"MaxSize", "-4"},
                                 {"MinGrain", "22"},
                                 {"MaxGrain", "1"},
                                 {"MinContrast", "100"},
                                 {"MaxContrast", "&H"}});
  Settings first;
  LoadSettings(first, store);
  // Makes sure the first run had something to repair; otherwise the empty list after the second
  // run would prove nothing.
  EXPECT_FALSE(Writes(store).empty());
  // Drops the first run's writes, so what is checked below belongs to the second run alone.
  store.ClearLog();
  Settings second;
  LoadSettings(second, store);
  EXPECT_TRUE(Writes(store).empty());
  EXPECT_EQ(Describe(second), Describe(first));
}

TEST(LoadSettings, OverwritesEverythingButRestartPending) {
  MemoryStore store;
  Settings settings;
  // The values set here differ from the defaults, so a field the load skipped would show. The
  // store is empty, so all but this flag must come back as defaults.
  settings.RestartPending = true;
  settings.Speed = 2;
  settings.StepDelay = 512;
  settings.SchemeName = "old";
  LoadSettings(settings, store);
  Settings expected = Defaults();
  expected.RestartPending = true;
  EXPECT_EQ(Describe(settings), Describe(expected));
}

// Fails on one name only. MinSize is the fifth value read, so the error comes in the middle of a
// load, after four reads have succeeded. Those return empty text and ignore the fallback they are
// given; any repairs still go to the inherited MemoryStore.
class FailingStore : public MemoryStore {
 public:
  std::string ReadSetting(std::string_view, std::string_view, std::string_view name,
                          std::string_view) override {
    if (name == "MinSize") throw StoreError("settings.ini: Permission denied");
    return "";
  }
};

TEST(LoadSettings, StoreErrorsPassToTheCaller) {
  FailingStore store;
  Settings settings;
  // Only the type of the error is checked. What the settings hold after a load that failed halfway
  // is left open, so callers should not build on it.
  EXPECT_THROW(LoadSettings(settings, store), StoreError);
}

}  // namespace
}  // namespace quorvels
