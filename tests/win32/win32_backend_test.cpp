// Pieces of the Windows backend that need no display: the command line the system hands over,
// access keys, routines bound by name, and the raw registry read of the password setting
// against the real registry (Wine's under test), in a private key deleted afterwards.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/win32/bound_routine.h"
#include "platform/win32/command_line.h"
#include "platform/win32/control_mirror.h"
#include "platform/win32/win_desktop.h"

namespace quorvels::win32 {
namespace {

TEST(CommandLineTest, ArgumentTextStartsAfterTheProgramsName) {
  const struct {
    const char* command_line;
    const char* argument_text;
  } cases[] = {
      {"Quorvels.scr /s", "/s"},
      {"Quorvels.scr", ""},
      {"Quorvels.scr   \t /p 123 ", "/p 123 "},
      {"C:\\WINDOWS\\QUORVE~1.SCR /c:1234", "/c:1234"},
      // A quoted path may hold blanks; the name ends at the closing quote.
      {"\"C:\\Program Files\\Quorvels.scr\" /s", "/s"},
      {"\"C:\\Program Files\\Quorvels.scr\"", ""},
      // As the C runtime splits it: after the closing quote the name goes on to a blank.
      {"\"C:\\a b\\Quorvels.scr\"/p:5", ""},
      {"  Quorvels.scr /a 7", "/a 7"},
      // An unclosed quote takes the rest as the name.
      {"\"C:\\a b\\Quorvels.scr /s", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ArgumentTextFromCommandLine(c.command_line), c.argument_text) << c.command_line;
  }
}

TEST(AccessKeyTest, TheLetterAfterTheMarkUpperCased) {
  const struct {
    const char* caption;
    wchar_t key;
  } cases[] = {
      {"&Test", L'T'},
      {"Sa&ve Scheme", L'V'},
      {"OK", 0},
      {"Tom && Jerry", 0},
      {"&& and &x", L'X'},
      {"end&", 0},
      {"\xc3\xa9&\xc3\xa9t\xc3\xa9", L'\xc9'},
  };
  for (const auto& c : cases) EXPECT_EQ(AccessKeyOf(c.caption), c.key) << c.caption;
}

TEST(BoundRoutineTest, MissingWhereTheLibraryOrTheExportIs) {
  BoundRoutine present{L"kernel32.dll", "GetTickCount"};
  BoundRoutine no_export{L"kernel32.dll", "NoSuchRoutineAnywhere"};
  BoundRoutine no_library{L"no_such_library_here.dll", "GetTickCount"};
  using Tick = DWORD(WINAPI*)();
  const Tick tick = present.Get<Tick>();
  ASSERT_NE(tick, nullptr);
  EXPECT_GT(tick(), 0u);
  EXPECT_EQ(no_export.Get<Tick>(), nullptr);
  EXPECT_EQ(no_library.Get<Tick>(), nullptr);
  // The answer is kept: asking again gives the same.
  EXPECT_EQ(present.Get<Tick>(), tick);
  EXPECT_EQ(no_library.Get<Tick>(), nullptr);
}

class RawRegistryReadTest : public ::testing::Test {
 protected:
  RawRegistryReadTest()
      : key_("Software\\QuorvelsTest\\raw-" + std::to_string(::GetCurrentProcessId())),
        wide_key_(key_.begin(), key_.end()) {
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, wide_key_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                    &key, nullptr);
    key_handle_ = key;
  }
  ~RawRegistryReadTest() override {
    RegCloseKey(key_handle_);
    RegDeleteKeyW(HKEY_CURRENT_USER, wide_key_.c_str());
  }
  void Set(const wchar_t* name, DWORD type, const void* data, DWORD size) {
    ASSERT_EQ(RegSetValueExW(key_handle_, name, 0, type, static_cast<const BYTE*>(data), size),
              ERROR_SUCCESS);
  }

  std::string key_;
  std::wstring wide_key_;
  HKEY key_handle_ = nullptr;
  WinDesktop desktop_{nullptr};
};

TEST_F(RawRegistryReadTest, GivesTheResultTheBytesAndTheType) {
  const DWORD one = 1;
  Set(L"Dword", REG_DWORD, &one, sizeof(one));
  Set(L"Text", REG_SZ, L"1", 2 * sizeof(wchar_t));
  Set(L"Long", REG_SZ, L"12345", 6 * sizeof(wchar_t));

  const RegistryRead dword = desktop_.ReadUserRegistryValue(key_, "Dword", 4);
  EXPECT_EQ(dword.result, ERROR_SUCCESS);
  EXPECT_EQ(dword.type, REG_DWORD);
  EXPECT_EQ(dword.bytes, (std::vector<uint8_t>{1, 0, 0, 0}));

  // The text "1" with its terminator: four bytes, which are not the integer 1.
  const RegistryRead text = desktop_.ReadUserRegistryValue(key_, "Text", 4);
  EXPECT_EQ(text.result, ERROR_SUCCESS);
  EXPECT_EQ(text.type, REG_SZ);
  EXPECT_EQ(text.bytes, (std::vector<uint8_t>{'1', 0, 0, 0}));

  EXPECT_EQ(desktop_.ReadUserRegistryValue(key_, "Long", 4).result, ERROR_MORE_DATA);
  EXPECT_EQ(desktop_.ReadUserRegistryValue(key_, "Missing", 4).result, ERROR_FILE_NOT_FOUND);
  EXPECT_NE(desktop_.ReadUserRegistryValue(key_ + "\\Absent", "Dword", 4).result, ERROR_SUCCESS);
}

}  // namespace
}  // namespace quorvels::win32
