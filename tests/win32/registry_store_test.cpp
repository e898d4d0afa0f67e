// The registry store against the real registry (Wine's under test), in a private key that is
// deleted afterwards. What it writes is read back with the plain Win32 calls, as any other
// program (or a person with a registry editor) sees it.
#include "platform/win32/registry_store.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/registry.h"

namespace quorvels::win32 {
namespace {

using namespace std::string_literals;

constexpr const char* kApp = "Morwick";
constexpr const char* kSection = "quorvels";

// A fresh base key per test, HKCU\Software\QuorvelsTest-<process>-<n>, removed with everything
// below it when the test ends (and when it starts, should a crashed run have left one). Tests
// run side by side in several processes: they share no key but Software itself, so no test
// ever deletes or changes a key another one is using.
class RegistryStoreTest : public ::testing::Test {
 protected:
  RegistryStoreTest()
      : narrow_base_("Software\\QuorvelsTest-" + std::to_string(::GetCurrentProcessId()) + "-" +
                     std::to_string(++serial_)),
        base_(narrow_base_.begin(), narrow_base_.end()),
        store_(narrow_base_) {
    ::RegDeleteTreeW(HKEY_CURRENT_USER, base_.c_str());
  }
  ~RegistryStoreTest() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, base_.c_str()); }

  std::string NarrowSectionKey() const { return narrow_base_ + "\\Morwick\\quorvels"; }
  std::wstring SectionKey() const { return base_ + L"\\Morwick\\quorvels"; }

  std::string Read(const std::string& name, const std::string& default_text = "<missing>") {
    return store_.ReadSetting(kApp, kSection, name, default_text);
  }
  void Write(const std::string& name, const std::string& text) {
    store_.WriteSetting(kApp, kSection, name, text);
  }

  // The section's key opened with the system's own call, or null.
  HKEY OpenRaw(REGSAM access = KEY_QUERY_VALUE) const {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, SectionKey().c_str(), 0, access, &key) !=
        ERROR_SUCCESS) {
      return nullptr;
    }
    return key;
  }

  // Writes a value the way another program would: any type, any bytes.
  void RawSet(const std::wstring& name, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, SectionKey().c_str(), 0, nullptr, 0,
                                KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(::RegSetValueExW(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), size),
              ERROR_SUCCESS);
    ::RegCloseKey(key);
  }

  struct RawValue {
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
  };
  RawValue RawQuery(const std::wstring& name) const {
    RawValue v;
    HKEY key = OpenRaw();
    if (!key) return v;
    DWORD size = 0;
    if (::RegQueryValueExW(key, name.c_str(), nullptr, &v.type, nullptr, &size) == ERROR_SUCCESS) {
      v.data.resize(size);
      ::RegQueryValueExW(key, name.c_str(), nullptr, &v.type, v.data.data(), &size);
    }
    ::RegCloseKey(key);
    return v;
  }

  // The value names in the order RegEnumValueW gives them.
  std::vector<std::wstring> RawNames() const { return RawNames(SectionKey()); }
  static std::vector<std::wstring> RawNames(const std::wstring& path) {
    std::vector<std::wstring> names;
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS) {
      return names;
    }
    for (DWORD j = 0;; ++j) {
      wchar_t name[16384];
      DWORD length = 16384;
      if (::RegEnumValueW(key, j, name, &length, nullptr, nullptr, nullptr, nullptr) !=
          ERROR_SUCCESS) {
        break;
      }
      names.emplace_back(name, length);
    }
    ::RegCloseKey(key);
    return names;
  }

  // Every enumerated value as "name=data/byte_count", or "-" for an index that cannot be read.
  std::vector<std::string> Enumerated() { return Enumerated(store_); }
  static std::vector<std::string> Enumerated(SettingsStore& store) {
    std::vector<std::string> out;
    auto values = store.OpenForEnumeration(kApp, kSection);
    if (!values) return out;
    for (int j = 0; j < values->Count(); ++j) {
      EnumeratedValue v;
      out.push_back(values->Value(j, v) ? v.name + "=" + v.data + "/" + std::to_string(v.byte_count)
                                        : "-");
    }
    return out;
  }

  // When the section's key was last written, or 0 when it does not exist.
  ULONGLONG LastWriteTime() const {
    HKEY key = OpenRaw();
    if (!key) return 0;
    FILETIME time{};
    ::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, &time);
    ::RegCloseKey(key);
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  }

  static std::vector<BYTE> Utf16Bytes(const std::wstring& text) {
    std::vector<BYTE> bytes;
    for (wchar_t c : text) {
      bytes.push_back(static_cast<BYTE>(c & 0xff));
      bytes.push_back(static_cast<BYTE>(c >> 8));
    }
    return bytes;
  }

  static inline int serial_ = 0;
  std::string narrow_base_;
  std::wstring base_;
  RegistryStore store_;
};

// Texts that a careless conversion or a terminated-string copy would mangle.
const std::vector<std::string> kAwkwardTexts = {
    "",
    " ",
    "  leading and trailing blanks  ",
    "a=b=c",
    "[section]",
    "; not a comment",
    "back\\slash\\",
    "line\nfeed",
    "\r\n",
    "\ttab\t",
    "control \x01\x1f\x7f bytes",
    "nul \0 inside"s,
    "\0"s,
    "ends with a nul\0"s,
    "gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x98\x80",  // two-, three- and four-byte UTF-8
    std::string(5000, 'x') + "=" + std::string(5000, ' '),
};

TEST_F(RegistryStoreTest, AnyValueTextRoundTrips) {
  for (std::size_t i = 0; i < kAwkwardTexts.size(); ++i) {
    Write("Value" + std::to_string(i), kAwkwardTexts[i]);
  }
  for (std::size_t i = 0; i < kAwkwardTexts.size(); ++i) {
    EXPECT_EQ(Read("Value" + std::to_string(i)), kAwkwardTexts[i]) << "text " << i;
  }
}

TEST_F(RegistryStoreTest, NamesRoundTripAndAreListedAsSpelled) {
  const std::vector<std::string> names = {"Speed",
                                          "A much longer scheme name with blanks",
                                          "back\\slash",
                                          "=;#[",
                                          "Sch\xC3\xB6n \xE2\x82\xAC",
                                          std::string(300, 'n')};
  for (std::size_t i = 0; i < names.size(); ++i) Write(names[i], std::to_string(i));
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(Read(names[i]), std::to_string(i)) << names[i];
  }
  auto values = store_.OpenForEnumeration(kApp, kSection);
  ASSERT_NE(values, nullptr);
  ASSERT_EQ(values->Count(), static_cast<int>(names.size()));
  std::vector<std::string> listed;
  for (int j = 0; j < values->Count(); ++j) {
    EnumeratedValue v;
    ASSERT_TRUE(values->Value(j, v));
    listed.push_back(v.name);
  }
  std::sort(listed.begin(), listed.end());
  std::vector<std::string> expected = names;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listed, expected);
}

TEST_F(RegistryStoreTest, WritesPlainStringValuesUnderTheSectionKey) {
  Write("Speed", "7");
  Write("Scheme", "Sch\xC3\xB6n \xF0\x9F\x98\x80");
  // What another program reads: REG_SZ, UTF-16 with its terminator.
  const RawValue speed = RawQuery(L"Speed");
  EXPECT_EQ(speed.type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(speed.data, Utf16Bytes(std::wstring(L"7\0", 2)));
  const RawValue scheme = RawQuery(L"Scheme");
  EXPECT_EQ(scheme.type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(scheme.data, Utf16Bytes(std::wstring(L"Sch\u00f6n \U0001F600\0", 9)));
}

TEST_F(RegistryStoreTest, ReadsWhatAnEarlierInstallationWrote) {
  // The earlier program wrote with the ANSI calls, terminator included.
  HKEY key = nullptr;
  ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, NarrowSectionKey().c_str(), 0, nullptr, 0,
                              KEY_SET_VALUE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const char speed[] = "9";
  const char code[] = "03131323025112";
  ::RegSetValueExA(key, "Speed", 0, REG_SZ, reinterpret_cast<const BYTE*>(speed), sizeof speed);
  ::RegSetValueExA(key, "Sampler", 0, REG_SZ, reinterpret_cast<const BYTE*>(code), sizeof code);
  ::RegCloseKey(key);
  // And a value whose data has no terminator, as some writers leave it.
  const std::vector<BYTE> bare = Utf16Bytes(L"12");
  RawSet(L"ClearFreq", REG_SZ, bare.data(), static_cast<DWORD>(bare.size()));

  EXPECT_EQ(Read("SPEED"), "9");
  EXPECT_EQ(Read("clearfreq"), "12");
  auto values = store_.OpenForEnumeration(kApp, kSection);
  ASSERT_NE(values, nullptr);
  bool found = false;
  for (int j = 0; j < values->Count(); ++j) {
    EnumeratedValue v;
    if (!values->Value(j, v) || v.name != "Sampler") continue;
    found = true;
    EXPECT_EQ(v.data, "03131323025112");
    EXPECT_EQ(v.byte_count, 15u);  // the count the scheme catalog checks
  }
  EXPECT_TRUE(found);
}

TEST_F(RegistryStoreTest, NamesIgnoreLetterCaseAndKeepTheirFirstSpelling) {
  Write("MinGrain", "5");
  EXPECT_EQ(Read("MINGRAIN"), "5");
  Write("mInGrAiN", "6");
  EXPECT_EQ(Read("mingrain"), "6");
  EXPECT_EQ(Enumerated(), (std::vector<std::string>{"MinGrain=6/2"}));
  store_.RemoveSetting(kApp, kSection, "MINGRAIN");
  EXPECT_EQ(Read("MinGrain"), "<missing>");
}

TEST_F(RegistryStoreTest, EnumerationFollowsTheRegistrysOwnOrder) {
  for (const char* name : {"Charlie", "Alpha", "Bravo", "Delta"}) Write(name, name);
  store_.RemoveSetting(kApp, kSection, "bravo");
  Write("Bravo", "again");
  std::vector<std::string> ours;
  auto values = store_.OpenForEnumeration(kApp, kSection);
  ASSERT_NE(values, nullptr);
  for (int j = 0; j < values->Count(); ++j) {
    EnumeratedValue v;
    ASSERT_TRUE(values->Value(j, v));
    ours.push_back(v.name);
  }
  std::vector<std::string> system;
  for (const std::wstring& name : RawNames()) system.emplace_back(name.begin(), name.end());
  EXPECT_EQ(ours, system);
  EXPECT_EQ(ours.size(), 4u);
}

TEST_F(RegistryStoreTest, EnumerationReportsSizesInTheProgramsText) {
  Write("Sampler", "03131323025112");
  Write("A much longer scheme name", "x");
  Write("Empty", "");
  Write("\xE2\x82\xAC", "\xC3\xBC");  // counted in UTF-8 bytes, as the program holds text
  auto values = store_.OpenForEnumeration(kApp, kSection);
  ASSERT_NE(values, nullptr);
  EXPECT_EQ(values->Count(), 4);
  EXPECT_EQ(values->LongestName(), 25u);
  EXPECT_EQ(values->LongestData(), 15u);
  for (int j = 0; j < values->Count(); ++j) {
    EnumeratedValue v;
    ASSERT_TRUE(values->Value(j, v));
    EXPECT_EQ(v.byte_count, v.data.size() + 1) << v.name;
    if (v.name == "\xE2\x82\xAC") {
      EXPECT_EQ(v.byte_count, 3u);
    }
  }
  EnumeratedValue v;
  EXPECT_FALSE(values->Value(4, v));
  EXPECT_FALSE(values->Value(-1, v));
}

TEST_F(RegistryStoreTest, EnumerationIsASnapshot) {
  Write("First", "1");
  auto values = store_.OpenForEnumeration(kApp, kSection);
  ASSERT_NE(values, nullptr);
  Write("Second", "2");
  store_.RemoveSetting(kApp, kSection, "First");
  ASSERT_EQ(values->Count(), 1);
  EnumeratedValue v;
  ASSERT_TRUE(values->Value(0, v));
  EXPECT_EQ(v.name, "First");
  EXPECT_EQ(v.data, "1");
}

TEST_F(RegistryStoreTest, ValuesOfOtherTypesReadAsMissing) {
  const DWORD number = 7;
  RawSet(L"Speed", REG_DWORD, &number, sizeof number);
  const std::vector<BYTE> expand = Utf16Bytes(std::wstring(L"%TEMP%\0", 7));
  RawSet(L"Path", REG_EXPAND_SZ, expand.data(), static_cast<DWORD>(expand.size()));
  Write("Wiggliness", "4");
  EXPECT_EQ(Read("Speed", "5"), "5");
  EXPECT_EQ(Read("Path", "none"), "none");
  // Listed as indexes that cannot be read, which the catalog skips.
  std::vector<std::string> listed = Enumerated();
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), "-"), 2);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), "Wiggliness=4/2"), 1);
  // A write replaces such a value with text.
  Write("Speed", "6");
  EXPECT_EQ(RawQuery(L"Speed").type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(Read("Speed"), "6");
}

TEST_F(RegistryStoreTest, NothingStoredUntilTheFirstWriteCreatesTheKey) {
  EXPECT_EQ(Read("Speed", "5"), "5");
  EXPECT_EQ(store_.OpenForEnumeration(kApp, kSection), nullptr);
  store_.RemoveSetting(kApp, kSection, "Speed");  // nothing there: no error, no key
  EXPECT_EQ(OpenRaw(), nullptr);
  Write("Speed", "7");
  HKEY key = OpenRaw();
  ASSERT_NE(key, nullptr);
  ::RegCloseKey(key);
  EXPECT_EQ(Read("Wiggliness", "4"), "4");
  Write("Scheme", "");
  EXPECT_EQ(Read("Scheme", "Sampler"), "");  // an empty text is stored, not missing
  store_.RemoveSetting(kApp, kSection, "Never written");
  EXPECT_EQ(Read("Speed"), "7");
}

TEST_F(RegistryStoreTest, SectionsAreSeparateKeys) {
  Write("Speed", "7");
  store_.WriteSetting(kApp, "other", "Speed", "2");
  store_.WriteSetting("Elsewhere", kSection, "Speed", "3");
  EXPECT_EQ(Read("Speed"), "7");
  EXPECT_EQ(store_.ReadSetting(kApp, "other", "Speed", ""), "2");
  EXPECT_EQ(store_.ReadSetting("Elsewhere", kSection, "Speed", ""), "3");
  EXPECT_EQ(Enumerated(), (std::vector<std::string>{"Speed=7/2"}));
}

// A batch gives exactly what the single calls give, one after another: the same values in the
// same order, as the registry itself lists them.
TEST_F(RegistryStoreTest, ABatchGivesWhatTheSingleCallsGive) {
  struct Case {
    const char* what;
    std::vector<SettingChange> changes;
  };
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
      {"a value of another type replaced", {{"Number", "8"}}},
      {"empty", {}},
  };
  const std::string single_base = narrow_base_ + "-single";
  const std::wstring single_key(single_base.begin(), single_base.end());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, base_.c_str());
    ::RegDeleteTreeW(HKEY_CURRENT_USER, single_key.c_str());
    RegistryStore single(single_base);
    const DWORD number = 7;
    for (RegistryStore* s : {&store_, &single}) {
      for (const char* name : {"Alpha", "Bravo", "Charlie"}) {
        s->WriteSetting(kApp, kSection, name, name[0] == 'A' ? "1" : name);
      }
      HKEY key = nullptr;
      ::RegOpenKeyExW(HKEY_CURRENT_USER, s->KeyPath(kApp, kSection).c_str(), 0, KEY_SET_VALUE,
                      &key);
      ::RegSetValueExW(key, L"Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                       sizeof number);
      ::RegCloseKey(key);
    }
    store_.ApplyChanges(kApp, kSection, c.changes);
    for (const SettingChange& change : c.changes) {
      if (change.text) {
        single.WriteSetting(kApp, kSection, change.name, *change.text);
      } else {
        single.RemoveSetting(kApp, kSection, change.name);
      }
    }
    EXPECT_EQ(Enumerated(store_), Enumerated(single));
    EXPECT_EQ(RawNames(), RawNames(single.KeyPath(kApp, kSection)));
  }
  ::RegDeleteTreeW(HKEY_CURRENT_USER, single_key.c_str());
}

// One change the store refuses refuses the batch before anything is written.
TEST_F(RegistryStoreTest, ARefusedChangeRefusesTheWholeBatch) {
  const std::vector<SettingChange> refused[] = {
      {{"Alpha", "changed"}, {"Charlie", "new"}, {"Bravo", std::nullopt}, {"Delta", "\xFF"}},
      {{"Alpha", "changed"}, {"Bravo", std::nullopt}, {"Nul\0name"s, "x"}},
      {{"Charlie", "new"}, {std::string(16384, 'n'), "x"}, {"Echo", "after"}},
  };
  for (const auto& changes : refused) {
    EXPECT_THROW(store_.ApplyChanges(kApp, kSection, changes), StoreError);
    EXPECT_EQ(OpenRaw(), nullptr) << "a refused batch created the key";
  }
  Write("Alpha", "1");
  Write("Bravo", "2");
  const std::vector<std::string> before = Enumerated();
  const ULONGLONG written = LastWriteTime();
  for (const auto& changes : refused) {
    EXPECT_THROW(store_.ApplyChanges(kApp, kSection, changes), StoreError);
    EXPECT_EQ(Enumerated(), before);
    EXPECT_EQ(LastWriteTime(), written);
  }
}

TEST_F(RegistryStoreTest, ABatchThatChangesNothingWritesNothing) {
  store_.ApplyChanges(kApp, kSection, std::vector<SettingChange>{{"Speed", std::nullopt}});
  store_.ApplyChanges(kApp, kSection, {});
  EXPECT_EQ(OpenRaw(), nullptr);
  Write("Speed", "7");
  const ULONGLONG written = LastWriteTime();
  ASSERT_NE(written, 0u);
  ::Sleep(20);
  store_.ApplyChanges(kApp, kSection,
                      std::vector<SettingChange>{{"speed", "7"}, {"Other", std::nullopt}});
  EXPECT_EQ(LastWriteTime(), written);
  // A change that does change something is seen there.
  store_.ApplyChanges(kApp, kSection, std::vector<SettingChange>{{"Speed", "8"}});
  EXPECT_NE(LastWriteTime(), written);
}

TEST_F(RegistryStoreTest, ABatchTheRegistryRefusesNamesTheKey) {
  HKEY volatile_key = nullptr;
  ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, (base_ + L"\\Morwick").c_str(), 0, nullptr,
                              REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &volatile_key, nullptr),
            ERROR_SUCCESS);
  ::RegCloseKey(volatile_key);
  try {
    store_.ApplyChanges(kApp, kSection, std::vector<SettingChange>{{"Speed", "7"}});
    ADD_FAILURE() << "no error";
  } catch (const StoreError& e) {
    EXPECT_EQ(std::string(e.what()),
              "HKEY_CURRENT_USER\\" + NarrowSectionKey() +
                  ": cannot create: " + SystemMessage(ERROR_CHILD_MUST_BE_VOLATILE));
  }
  EXPECT_EQ(OpenRaw(), nullptr);
}

// What a batch that fails midway uses to put the section back: the key ends with exactly the
// values it had, with their types, bytes and order, whatever happened to it in between.
TEST_F(RegistryStoreTest, ReplacingValuesRestoresTypesBytesAndOrder) {
  Write("Zulu", "last made first");
  const DWORD number = 42;
  RawSet(L"Number", REG_DWORD, &number, sizeof number);
  const BYTE bytes[] = {0, 1, 2, 0xff};
  RawSet(L"Bytes", REG_BINARY, bytes, sizeof bytes);
  Write("Alpha", "1");
  auto key = RegistryKey::Open(HKEY_CURRENT_USER, SectionKey(), KEY_QUERY_VALUE | KEY_SET_VALUE);
  ASSERT_TRUE(key);
  const std::vector<RegistryValue> saved = key->Values();
  const std::vector<std::wstring> order = RawNames();
  ASSERT_EQ(saved.size(), 4u);

  Write("Zulu", "changed");
  store_.RemoveSetting(kApp, kSection, "Number");
  Write("New", "value");
  RawSet(L"Bytes", REG_SZ, L"t", 4);
  key->ReplaceValues(saved);

  EXPECT_EQ(RawNames(), order);
  const std::vector<RegistryValue> now = key->Values();
  ASSERT_EQ(now.size(), saved.size());
  for (std::size_t i = 0; i < now.size(); ++i) {
    EXPECT_EQ(now[i].name, saved[i].name);
    EXPECT_EQ(now[i].type, saved[i].type);
    EXPECT_EQ(now[i].data, saved[i].data);
  }
  EXPECT_EQ(RawQuery(L"Number").type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(Read("Zulu"), "last made first");
}

TEST(RegistryStoreKey, IsTheProgramSettingsKeyOfApplicationAndSection) {
  EXPECT_EQ(RegistryStore().KeyPath("Morwick", "quorvels"),
            L"Software\\VB and VBA Program Settings\\Morwick\\quorvels");
}

// Input the registry cannot take as it is is refused with one clear line, and nothing changes.
TEST_F(RegistryStoreTest, UnusableInputIsRefusedAndChangesNothing) {
  Write("Speed", "7");
  struct Case {
    const char* what;
    std::string application, section, name, text, message_part;
  };
  const Case cases[] = {
      {"text not UTF-8", kApp, kSection, "Speed", "bad \xFF\xFE", "not valid UTF-8"},
      {"name not UTF-8", kApp, kSection, "Sp\xC3", "1", "not valid UTF-8"},
      {"name with a NUL", kApp, kSection, "Speed\0x"s, "1", "NUL"},
      {"section with a backslash", kApp, "quorvels\\deeper", "Speed", "1", "section name"},
      {"empty application", "", kSection, "Speed", "1", "application name"},
  };
  for (const Case& c : cases) {
    try {
      store_.WriteSetting(c.application, c.section, c.name, c.text);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const StoreError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(c.message_part), std::string::npos) << c.what << ": " << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << c.what;
    }
  }
  EXPECT_EQ(Enumerated(), (std::vector<std::string>{"Speed=7/2"}));
}

// A failure of the registry itself names the key and gives the system's reason, and nothing
// is written.
TEST_F(RegistryStoreTest, ARegistryFailureNamesTheKeyAndTheReason) {
  const std::string key = "HKEY_CURRENT_USER\\" + NarrowSectionKey();
  // A value name longer than the registry allows.
  try {
    Write(std::string(16384, 'n'), "7");
    ADD_FAILURE() << "no error for a long name";
  } catch (const StoreError& e) {
    EXPECT_EQ(std::string(e.what()), key + ": cannot write \"" + std::string(40, 'n') +
                                         "...\": " + SystemMessage(ERROR_INVALID_PARAMETER));
  }
  // Under a volatile key the store cannot create its lasting section key.
  ::RegDeleteTreeW(HKEY_CURRENT_USER, base_.c_str());
  HKEY volatile_key = nullptr;
  ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, (base_ + L"\\Morwick").c_str(), 0, nullptr,
                              REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &volatile_key, nullptr),
            ERROR_SUCCESS);
  ::RegCloseKey(volatile_key);
  try {
    Write("Speed", "7");
    ADD_FAILURE() << "no error under a volatile key";
  } catch (const StoreError& e) {
    EXPECT_EQ(std::string(e.what()),
              key + ": cannot create: " + SystemMessage(ERROR_CHILD_MUST_BE_VOLATILE));
  }
  EXPECT_EQ(Read("Speed", "none"), "none");
  EXPECT_EQ(RawNames(), std::vector<std::wstring>{});
}

TEST(SystemMessage, IsTheSystemsTextOnOneLine) {
  // The wording differs between systems; the shape does not.
  for (DWORD code : {ERROR_ACCESS_DENIED, ERROR_FILE_NOT_FOUND, ERROR_CHILD_MUST_BE_VOLATILE}) {
    const std::string text = SystemMessage(code);
    ASSERT_FALSE(text.empty()) << code;
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << code << ": " << text;
    EXPECT_NE(text.back(), '.') << text;
    EXPECT_NE(text.back(), ' ') << text;
  }
  EXPECT_NE(SystemMessage(ERROR_ACCESS_DENIED).find("denied"), std::string::npos);
  // A code the system has no text for is still named.
  EXPECT_EQ(SystemMessage(0x2000FFFF), "error 536936447");
}

}  // namespace
}  // namespace quorvels::win32
