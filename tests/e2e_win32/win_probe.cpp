// A small Windows program for the end-to-end tests under Wine: windows for the saver to find,
// sit over or draw into, and readers of what the saver leaves on the system.
//
//   win_probe window TITLE X Y W H STOPFILE  a window; prints its number, destroys it once
//                                            STOPFILE exists, then lives 1 s more
//   win_probe enabled HWND                   1 if the window is enabled, else 0
//   win_probe children HWND                  each child: number, rectangle in the parent's
//                                            client area, visible flag; then the client size
//   win_probe clipboard FILE.ppm             the clipboard's CF_BITMAP as a PPM; prints WxH
//   win_probe set-text TEXT                  puts text on the clipboard (emptying it first)
//   win_probe formats                        has-bitmap=0|1 has-text=0|1
//   win_probe spi                            active=0|1 running=0|1
//   win_probe find TITLE                     the number of the top-level window with the title
//   win_probe close TITLE                    asks the top-level window with the title to close
//                                            (WM_CLOSE, as the system's close command does)
//   win_probe screen                         the primary screen's size: WxH
//   win_probe display W H                    changes the display mode to W x H (as the
//                                            display settings do); prints the result code
//   win_probe lists HWND                     the entries of each drop-down list in the window:
//                                            "list N: entry|entry|..." (N counts from 0)
//   win_probe focus                          the class of the control with the keyboard focus
//                                            in the foreground window's thread (none if none)
//   win_probe foreground                     the title of the foreground window
//   win_probe run "COMMAND LINE"             starts it as the system starts a screen saver
//                                            and ends with its exit status
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::wstring StopFile;
HWND Window = nullptr;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_TIMER && GetFileAttributesW(StopFile.c_str()) != INVALID_FILE_ATTRIBUTES) {
    DestroyWindow(window);
    return 0;
  }
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

int RunWindow(const wchar_t* title, int x, int y, int w, int h, const wchar_t* stop_file) {
  StopFile = stop_file;
  WNDCLASSW wc{};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.lpszClassName = L"ProbeWindow";
  RegisterClassW(&wc);
  Window =
      CreateWindowExW(0, L"ProbeWindow", title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE,
                      x, y, w, h, nullptr, nullptr, wc.hInstance, nullptr);
  if (Window == nullptr) return 1;
  std::printf("%ld\n", static_cast<long>(reinterpret_cast<intptr_t>(Window)));
  std::fflush(stdout);
  SetTimer(Window, 1, 50, nullptr);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // The window is gone; the process stays a moment, so that only the window's end is seen.
  Sleep(1000);
  return 0;
}

HWND HwndArg(const wchar_t* text) {
  return reinterpret_cast<HWND>(static_cast<intptr_t>(std::wcstol(text, nullptr, 10)));
}

BOOL CALLBACK PrintChild(HWND child, LPARAM parent_param) {
  const auto parent = reinterpret_cast<HWND>(parent_param);
  if (GetParent(child) != parent) return TRUE;
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  std::printf("child %ld %ld %ld %ld %ld visible=%d\n",
              static_cast<long>(reinterpret_cast<intptr_t>(child)), r.left, r.top, r.right,
              r.bottom, IsWindowVisible(child) ? 1 : 0);
  return TRUE;
}

int Children(HWND parent) {
  if (!IsWindow(parent)) return 1;
  EnumChildWindows(parent, PrintChild, reinterpret_cast<LPARAM>(parent));
  RECT client{};
  GetClientRect(parent, &client);
  std::printf("client %ld %ld\n", client.right, client.bottom);
  return 0;
}

int Clipboard(const wchar_t* path) {
  if (!OpenClipboard(nullptr)) return 2;
  const auto bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  if (bitmap == nullptr) {
    CloseClipboard();
    std::printf("no bitmap\n");
    return 1;
  }
  BITMAP info{};
  GetObjectW(bitmap, sizeof(info), &info);
  const int w = info.bmWidth;
  const int h = info.bmHeight;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
  HDC screen = GetDC(nullptr);
  const int rows = GetDIBits(screen, bitmap, 0, h, pixels.data(), &bi, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  CloseClipboard();
  if (rows != h) return 3;
  FILE* out = _wfopen(path, L"wb");
  if (out == nullptr) return 4;
  std::fprintf(out, "P6\n%d %d\n255\n", w, h);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    const unsigned char rgb[3] = {pixels[i + 2], pixels[i + 1], pixels[i]};
    std::fwrite(rgb, 1, 3, out);
  }
  std::fclose(out);
  std::printf("%dx%d\n", w, h);
  return 0;
}

int SetText(const wchar_t* text) {
  if (!OpenClipboard(nullptr)) return 2;
  EmptyClipboard();
  const size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  std::memcpy(GlobalLock(memory), text, bytes);
  GlobalUnlock(memory);
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
  return 0;
}

struct ListSearch {
  std::vector<HWND> lists;
};

BOOL CALLBACK CollectList(HWND child, LPARAM param) {
  wchar_t name[64] = {};
  GetClassNameW(child, name, 64);
  if (_wcsicmp(name, L"ComboBox") == 0) {
    reinterpret_cast<ListSearch*>(param)->lists.push_back(child);
  }
  return TRUE;
}

int Lists(HWND window) {
  if (!IsWindow(window)) return 1;
  ListSearch search;
  EnumChildWindows(window, CollectList, reinterpret_cast<LPARAM>(&search));
  for (size_t i = 0; i < search.lists.size(); ++i) {
    const HWND list = search.lists[i];
    std::printf("list %u:", static_cast<unsigned>(i));
    const auto count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
    for (int j = 0; j < count; ++j) {
      wchar_t text[512] = {};
      SendMessageW(list, CB_GETLBTEXT, j, reinterpret_cast<LPARAM>(text));
      char utf8[1024] = {};
      WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof(utf8), nullptr, nullptr);
      std::printf("%s%s", j == 0 ? " " : "|", utf8);
    }
    std::printf("\n");
  }
  return 0;
}

}  // namespace

// Starts a command line as the system starts a screen saver (CreateProcess, no shell, so no
// file association is involved) and waits for it; its exit status is the probe's.
int RunCommandLine(const wchar_t* command_line) {
  std::wstring line = command_line;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    std::printf("cannot start: error %lu\n", GetLastError());
    return 127;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(status);
}

// Where the keys typed next go, whichever process owns the window.
int Focus() {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  wchar_t name[256] = {};
  if (GetGUIThreadInfo(0, &info) && info.hwndFocus != nullptr) {
    GetClassNameW(info.hwndFocus, name, 256);
  }
  char utf8[512] = {};
  WideCharToMultiByte(CP_UTF8, 0, name[0] != 0 ? name : L"none", -1, utf8, sizeof(utf8), nullptr,
                      nullptr);
  std::printf("%s\n", utf8);
  return 0;
}

int Foreground() {
  wchar_t title[256] = {};
  if (HWND window = GetForegroundWindow()) GetWindowTextW(window, title, 256);
  char utf8[512] = {};
  WideCharToMultiByte(CP_UTF8, 0, title, -1, utf8, sizeof(utf8), nullptr, nullptr);
  std::printf("%s\n", utf8);
  return 0;
}

int wmain(int argc, wchar_t** argv) {
  const std::wstring command = argc > 1 ? argv[1] : L"";
  if (command == L"run" && argc == 3) return RunCommandLine(argv[2]);
  if (command == L"window" && argc == 8) {
    return RunWindow(argv[2], _wtoi(argv[3]), _wtoi(argv[4]), _wtoi(argv[5]), _wtoi(argv[6]),
                     argv[7]);
  }
  if (command == L"enabled" && argc == 3) {
    std::printf("%d\n", IsWindowEnabled(HwndArg(argv[2])) ? 1 : 0);
    return 0;
  }
  if (command == L"children" && argc == 3) return Children(HwndArg(argv[2]));
  if (command == L"close" && argc == 3) {
    return PostMessageW(FindWindowW(nullptr, argv[2]), WM_CLOSE, 0, 0) ? 0 : 1;
  }
  if (command == L"lists" && argc == 3) return Lists(HwndArg(argv[2]));
  if (command == L"focus") return Focus();
  if (command == L"foreground") return Foreground();
  if (command == L"find" && argc == 3) {
    std::printf("%ld\n",
                static_cast<long>(reinterpret_cast<intptr_t>(FindWindowW(nullptr, argv[2]))));
    return 0;
  }
  if (command == L"clipboard" && argc == 3) return Clipboard(argv[2]);
  if (command == L"set-text" && argc == 3) return SetText(argv[2]);
  if (command == L"formats") {
    std::printf("has-bitmap=%d has-text=%d\n", IsClipboardFormatAvailable(CF_BITMAP) ? 1 : 0,
                IsClipboardFormatAvailable(CF_UNICODETEXT) ? 1 : 0);
    return 0;
  }
  if (command == L"screen") {
    std::printf("%dx%d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    return 0;
  }
  if (command == L"display" && argc == 4) {
    DEVMODEW mode{};
    mode.dmSize = sizeof(mode);
    mode.dmPelsWidth = static_cast<DWORD>(_wtoi(argv[2]));
    mode.dmPelsHeight = static_cast<DWORD>(_wtoi(argv[3]));
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    const LONG result = ChangeDisplaySettingsW(&mode, 0);
    std::printf("%ld\n", static_cast<long>(result));
    return result == DISP_CHANGE_SUCCESSFUL ? 0 : 1;
  }
  if (command == L"spi") {
    BOOL active = FALSE;
    BOOL running = FALSE;
    SystemParametersInfoW(SPI_GETSCREENSAVEACTIVE, 0, &active, 0);
    SystemParametersInfoW(SPI_GETSCREENSAVERRUNNING, 0, &running, 0);
    std::printf("active=%d running=%d\n", active ? 1 : 0, running ? 1 : 0);
    return 0;
  }
  std::fprintf(
      stderr,
      "usage: win_probe window|enabled|children|lists|find|close|clipboard|set-text|formats|spi|"
      "screen|display\n");
  return 2;
}
