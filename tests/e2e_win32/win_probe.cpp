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
//   win_probe controls HWND                  each child control: class, rectangle on the
//                                            screen, border flag and text (its line breaks
//                                            and tabs as blanks), tab-separated
//   win_probe windows TITLE                  each shown top-level window whose title begins
//                                            with TITLE (a wizard adds to it page by page):
//                                            "window HWND", then its controls as above
//   win_probe focus-text                     the text of the control with the keyboard focus
//   win_probe accessible TITLE               the accessible tree of the top-level window with
//                                            the title, as a screen reader reads it through
//                                            oleacc: one object a line, indented by depth:
//                                            role, name, value, description, keyboard
//                                            shortcut (tab-separated)
//   win_probe accessible-do TITLE NAME ACTION  on the first element under the window's client
//                                            with that name (depth first, into groups):
//                                            "press" does its default
//                                            action, anything else is set as its value
//   win_probe accessible-focus TITLE         the element with the focus, as a reader follows
//                                            get_accFocus from the client through the groups
//                                            holding it: "Quorvels > Size > Size minimum"
//   win_probe lists HWND                     the entries of each drop-down list in the window:
//                                            "list N: entry|entry|..." (N counts from 0)
//   win_probe focus                          the class of the control with the keyboard focus
//                                            in the foreground window's thread (none if none)
//   win_probe foreground                     the title of the foreground window
//   win_probe run "COMMAND LINE"             starts it as the system starts a screen saver
//                                            and ends with its exit status
#include <windows.h>
// After windows.h, which it needs.
#include <oleacc.h>

#include <algorithm>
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

void PrintUtf8(const wchar_t* text) {
  std::vector<char> utf8(wcslen(text) * 4 + 1);
  WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), static_cast<int>(utf8.size()), nullptr,
                      nullptr);
  std::printf("%s", utf8.data());
}

BOOL CALLBACK PrintControl(HWND child, LPARAM /*param*/) {
  wchar_t name[64] = {};
  GetClassNameW(child, name, 64);
  // Whole, on one line: a licence's text runs to a few thousand characters. Asked of the
  // control itself (GetWindowText of another process's window gives only its caption, none
  // for an edit control's text).
  DWORD_PTR length = 0;
  SendMessageTimeoutW(child, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length);
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(child, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                      SMTO_ABORTIFHUNG, 2000, &copied);
  text.resize(std::min<std::size_t>(copied, length));
  for (wchar_t& c : text) {
    if (c == L'\r' || c == L'\n' || c == L'\t') c = L' ';
  }
  RECT r{};
  GetWindowRect(child, &r);
  const bool border = (GetWindowLongW(child, GWL_STYLE) & WS_BORDER) != 0;
  PrintUtf8(name);
  std::printf("\t%ld %ld %ld %ld\t%d\t", r.left, r.top, r.right, r.bottom, border ? 1 : 0);
  PrintUtf8(text.c_str());
  std::printf("\n");
  return TRUE;
}

int Controls(HWND window) {
  if (!IsWindow(window)) return 1;
  EnumChildWindows(window, PrintControl, 0);
  return 0;
}

struct TitleSearch {
  const wchar_t* title;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectTitled(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<TitleSearch*>(param);
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  if (IsWindowVisible(window) && std::wcsncmp(text, search->title, wcslen(search->title)) == 0) {
    search->found.push_back(window);
  }
  return TRUE;
}

int Windows(const wchar_t* title) {
  TitleSearch search{title, {}};
  EnumWindows(CollectTitled, reinterpret_cast<LPARAM>(&search));
  for (const HWND window : search.found) {
    std::printf("window %ld\n", static_cast<long>(reinterpret_cast<intptr_t>(window)));
    EnumChildWindows(window, PrintControl, 0);
  }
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

std::string Utf8(const wchar_t* text, int length) {
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), bytes, nullptr, nullptr);
  return out;
}

// A BSTR property of the object, "" when it has none, on one line.
template <typename Getter>
std::string Text(Getter get) {
  BSTR text = nullptr;
  std::string out;
  if (SUCCEEDED(get(&text)) && text != nullptr) {
    out = Utf8(text, static_cast<int>(SysStringLen(text)));
    for (char& c : out) {
      if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    }
  }
  SysFreeString(text);
  return out;
}

std::string RoleOf(IAccessible& object, const VARIANT& child) {
  VARIANT role;
  VariantInit(&role);
  std::string out = "?";
  if (SUCCEEDED(object.get_accRole(child, &role)) && role.vt == VT_I4) {
    wchar_t text[128] = {};
    GetRoleTextW(static_cast<DWORD>(role.lVal), text, 128);
    out = Utf8(text, -1);
    out.pop_back();  // the terminating zero
  }
  VariantClear(&role);
  return out;
}

void PrintAccessible(IAccessible& object, const VARIANT& child, int depth) {
  const std::string name_text = Text([&](BSTR* out) { return object.get_accName(child, out); });
  const std::string value_text = Text([&](BSTR* out) { return object.get_accValue(child, out); });
  const std::string description_text =
      Text([&](BSTR* out) { return object.get_accDescription(child, out); });
  const std::string shortcut_text =
      Text([&](BSTR* out) { return object.get_accKeyboardShortcut(child, out); });
  std::printf("%s%s\t%s\t%s\t%s\t%s\n",
              std::string(static_cast<std::size_t>(depth) * 2, ' ').c_str(),
              RoleOf(object, child).c_str(), name_text.c_str(), value_text.c_str(),
              description_text.c_str(), shortcut_text.c_str());
  if (child.vt != VT_I4 || child.lVal != CHILDID_SELF || depth > 12) return;
  long count = 0;
  if (FAILED(object.get_accChildCount(&count)) || count <= 0) return;
  std::vector<VARIANT> children(static_cast<std::size_t>(count));
  long obtained = 0;
  if (FAILED(AccessibleChildren(&object, 0, count, children.data(), &obtained))) return;
  for (long i = 0; i < obtained; ++i) {
    VARIANT& item = children.at(static_cast<std::size_t>(i));
    if (item.vt == VT_DISPATCH && item.pdispVal != nullptr) {
      IAccessible* inner = nullptr;
      if (SUCCEEDED(item.pdispVal->QueryInterface(__uuidof(IAccessible),
                                                  reinterpret_cast<void**>(&inner)))) {
        VARIANT self;
        VariantInit(&self);
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        PrintAccessible(*inner, self, depth + 1);
        inner->Release();
      }
    } else if (item.vt == VT_I4) {
      PrintAccessible(object, item, depth + 1);
    }
    VariantClear(&item);
  }
}

// The client object of the top-level window with the title, as a screen reader asks for it.
IAccessible* ClientObject(const wchar_t* title) {
  const HWND window = FindWindowW(nullptr, title);
  if (window == nullptr) return nullptr;
  IAccessible* object = nullptr;
  const HRESULT result =
      AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                 reinterpret_cast<void**>(&object));
  if (FAILED(result) || object == nullptr) {
    std::printf("no accessible object: 0x%08lx\n", static_cast<unsigned long>(result));
    return nullptr;
  }
  return object;
}

VARIANT ChildId(long id) {
  VARIANT child;
  VariantInit(&child);
  child.vt = VT_I4;
  child.lVal = id;
  return child;
}

int Accessible(const wchar_t* title) {
  CoInitialize(nullptr);
  IAccessible* object = ClientObject(title);
  if (object != nullptr) {
    PrintAccessible(*object, ChildId(CHILDID_SELF), 0);
    object->Release();
  }
  CoUninitialize();
  return object != nullptr ? 0 : 1;
}

bool Named(IAccessible& object, const VARIANT& child, const wchar_t* name) {
  BSTR text = nullptr;
  const bool named = SUCCEEDED(object.get_accName(child, &text)) && text != nullptr &&
                     std::wcscmp(text, name) == 0;
  SysFreeString(text);
  return named;
}

// The first element under the object, depth first, with that name: the object that answers
// for it (one reference) and its child id there.
IAccessible* FindNamed(IAccessible& object, const wchar_t* name, long* id, int depth) {
  long count = 0;
  if (depth > 12 || FAILED(object.get_accChildCount(&count)) || count <= 0) return nullptr;
  std::vector<VARIANT> children(static_cast<std::size_t>(count));
  long obtained = 0;
  if (FAILED(AccessibleChildren(&object, 0, count, children.data(), &obtained))) return nullptr;
  IAccessible* found = nullptr;
  for (long i = 0; i < obtained; ++i) {
    VARIANT& item = children.at(static_cast<std::size_t>(i));
    if (found == nullptr && item.vt == VT_I4 && Named(object, item, name)) {
      object.AddRef();
      found = &object;
      *id = item.lVal;
    } else if (found == nullptr && item.vt == VT_DISPATCH && item.pdispVal != nullptr) {
      IAccessible* inner = nullptr;
      if (SUCCEEDED(item.pdispVal->QueryInterface(__uuidof(IAccessible),
                                                  reinterpret_cast<void**>(&inner)))) {
        if (Named(*inner, ChildId(CHILDID_SELF), name)) {
          inner->AddRef();
          found = inner;
          *id = CHILDID_SELF;
        } else {
          found = FindNamed(*inner, name, id, depth + 1);
        }
        inner->Release();
      }
    }
    VariantClear(&item);
  }
  return found;
}

// Presses or sets the value of an element of the client (inside its groups too), found by
// its name.
int AccessibleDo(const wchar_t* title, const wchar_t* name, const wchar_t* action) {
  CoInitialize(nullptr);
  IAccessible* object = ClientObject(title);
  int status = 1;
  long id = CHILDID_SELF;
  IAccessible* target = object != nullptr ? FindNamed(*object, name, &id, 0) : nullptr;
  if (target != nullptr) {
    HRESULT result = S_OK;
    if (std::wcscmp(action, L"press") == 0) {
      result = target->accDoDefaultAction(ChildId(id));
    } else {
      BSTR value = SysAllocString(action);
      result = target->put_accValue(ChildId(id), value);
      SysFreeString(value);
    }
    std::printf("0x%08lx\n", static_cast<unsigned long>(result));
    status = SUCCEEDED(result) ? 0 : 2;
    target->Release();
  }
  if (object != nullptr) object->Release();
  CoUninitialize();
  return status;
}

// The element with the keyboard focus as a reader finds it, from the client down through the
// groups that hold it: their names and its own, joined by " > "; "none" without one.
int AccessibleFocus(const wchar_t* title) {
  CoInitialize(nullptr);
  IAccessible* object = ClientObject(title);
  std::string path;
  for (int depth = 0; object != nullptr && depth < 12; ++depth) {
    VARIANT focus;
    VariantInit(&focus);
    IAccessible* inner = nullptr;
    if (FAILED(object->get_accFocus(&focus))) break;
    if (focus.vt == VT_I4 && focus.lVal != CHILDID_SELF) {
      path += (path.empty() ? "" : " > ") +
              Text([&](BSTR* out) { return object->get_accName(focus, out); });
    } else if (focus.vt == VT_DISPATCH && focus.pdispVal != nullptr &&
               SUCCEEDED(focus.pdispVal->QueryInterface(__uuidof(IAccessible),
                                                        reinterpret_cast<void**>(&inner)))) {
      path += (path.empty() ? "" : " > ") +
              Text([&](BSTR* out) { return inner->get_accName(ChildId(CHILDID_SELF), out); });
    }
    VariantClear(&focus);
    object->Release();
    object = inner;
  }
  if (object != nullptr) object->Release();
  std::printf("%s\n", path.empty() ? "none" : path.c_str());
  CoUninitialize();
  return 0;
}

// The text of the control the keys typed next go to, whichever process owns it.
int FocusText() {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  wchar_t text[512] = {};
  if (GetGUIThreadInfo(0, &info) && info.hwndFocus != nullptr) {
    GetWindowTextW(info.hwndFocus, text, 512);
  }
  PrintUtf8(text);
  std::printf("\n");
  return 0;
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
  if (command == L"controls" && argc == 3) return Controls(HwndArg(argv[2]));
  if (command == L"focus") return Focus();
  if (command == L"focus-text") return FocusText();
  if (command == L"accessible" && argc == 3) return Accessible(argv[2]);
  if (command == L"accessible-do" && argc == 5) return AccessibleDo(argv[2], argv[3], argv[4]);
  if (command == L"accessible-focus" && argc == 3) return AccessibleFocus(argv[2]);
  if (command == L"windows" && argc == 3) return Windows(argv[2]);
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
  std::fprintf(stderr,
               "usage: win_probe "
               "window|enabled|children|controls|lists|find|close|clipboard|set-text|formats|spi|"
               "screen|display\n");
  return 2;
}
