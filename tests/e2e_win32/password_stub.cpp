// A stand-in for the password provider's "password.cpl", for the end-to-end tests: its
// VerifyScreenSavePwd answers from password_answer.txt beside the DLL (1 accepts, anything
// else refuses) and notes each call in password_calls.txt there, with whether the cursor
// shows and whether the system's screen-saver-running flag is set at that moment.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::wstring Beside(HMODULE module, const wchar_t* name) {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(module, path, MAX_PATH);
  std::wstring folder(path);
  folder.resize(folder.find_last_of(L"\\/") + 1);
  return folder + name;
}

HMODULE ThisModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

}  // namespace

extern "C" __declspec(dllexport) BOOL WINAPI VerifyScreenSavePwd(HWND owner) {
  const HMODULE module = ThisModule();
  CURSORINFO cursor{};
  cursor.cbSize = sizeof(cursor);
  GetCursorInfo(&cursor);
  BOOL running = FALSE;
  SystemParametersInfoW(SPI_GETSCREENSAVERRUNNING, 0, &running, 0);
  if (FILE* log = _wfopen(Beside(module, L"password_calls.txt").c_str(), L"a")) {
    std::fprintf(log, "owner=%d cursor=%d running=%d\n", IsWindow(owner) ? 1 : 0,
                 (cursor.flags & CURSOR_SHOWING) != 0 ? 1 : 0, running ? 1 : 0);
    std::fclose(log);
  }
  int answer = 0;
  if (FILE* in = _wfopen(Beside(module, L"password_answer.txt").c_str(), L"r")) {
    answer = std::fgetc(in) == '1' ? 1 : 0;
    std::fclose(in);
  }
  return answer;
}
