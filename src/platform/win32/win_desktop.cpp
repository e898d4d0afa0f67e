/*
 * Carries out the desktop interface with Windows calls, converting handles, text and rectangles on
 * the way. A leading :: picks the system's function over the member of the same name. Failures
 * come back as values (false, a zero handle, an empty optional, the registry's error code), except
 * that Widen throws for a title, key or value name that is not UTF-8. Clipboard work goes to the
 * WinClipboard member, and the two password routines are looked up at run time, so callers must
 * expect them to be absent.
 */
#include "platform/win32/win_desktop.h"

#include <algorithm>
#include <vector>

#include "platform/win32/screen_info.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win_handles.h"

namespace quorvels::win32 {
namespace {

// Travels through EnumWindows as its LPARAM: the wanted title goes in, the first matching window
// comes out, and found stays null when there is none.
struct TitleSearch {
  std::wstring wanted;
  HWND found = nullptr;
};

BOOL CALLBACK MatchTitle(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<TitleSearch*>(context);
  const int length = GetWindowTextLengthW(window);
  // A title of another length is passed over before its text is copied. Both sizes count UTF-16
  // units, not UTF-8 bytes.
  if (length != static_cast<int>(search.wanted.size())) return TRUE;
  // The extra character is for the terminator GetWindowTextW writes. The title may change between
  // the two calls, so the string is then cut to the length really copied.
  std::wstring title(static_cast<std::size_t>(length) + 1, L'\0');
  title.resize(static_cast<std::size_t>(GetWindowTextW(window, title.data(), length + 1)));
  // Letter case is ignored, as the system's own comparison of names ignores it.
  if (lstrcmpiW(title.c_str(), search.wanted.c_str()) == 0) {
    search.found = window;
    // FALSE ends the enumeration, so a later window with the same title cannot replace this one.
    return FALSE;
  }
  return TRUE;
}

using VerifyScreenSavePwdProc = BOOL(WINAPI*)(HWND);
using PwdChangePasswordProc = DWORD(WINAPI*)(LPCSTR, HWND, DWORD, LPVOID);

}  // namespace

WinDesktop::WinDesktop(HWND clipboard_owner) : clipboard_(clipboard_owner) {}

// Looks at top-level windows only and returns 0 when no title matches. EnumWindows finishes before
// it returns, so the search can live on the stack.
WindowHandle WinDesktop::FindWindow(std::string_view title) {
  TitleSearch search{Widen(title)};
  EnumWindows(&MatchTitle, reinterpret_cast<LPARAM>(&search));
  return ToHandle(search.found);
}

void WinDesktop::BringWindowToTop(WindowHandle window) { ::BringWindowToTop(ToHwnd(window)); }

void WinDesktop::SetForegroundWindow(WindowHandle window) { ::SetForegroundWindow(ToHwnd(window)); }

bool WinDesktop::IsWindow(WindowHandle window) {
  return window != 0 && ::IsWindow(ToHwnd(window)) != FALSE;
}

// The rectangle is written only on success. Its left and top are 0, so right and bottom are the
// client area's width and height.
bool WinDesktop::GetClientRect(WindowHandle window, PixelRect& rect) {
  if (!IsWindow(window)) return false;
  RECT client{};
  if (!::GetClientRect(ToHwnd(window), &client)) return false;
  rect = {client.left, client.top, client.right, client.bottom};
  return true;
}

// Returns the previous parent, or 0 if the call fails. A new_parent of 0 makes the desktop the
// parent.
WindowHandle WinDesktop::SetParent(WindowHandle child, WindowHandle new_parent) {
  return ToHandle(::SetParent(ToHwnd(child), ToHwnd(new_parent)));
}

bool WinDesktop::GetWindowPlacement(WindowHandle window, PixelRect& normal) {
  WINDOWPLACEMENT placement{};
  // The call requires the structure's size to be filled in beforehand.
  placement.length = sizeof(placement);
  if (!::GetWindowPlacement(ToHwnd(window), &placement)) return false;
  // The normal position is the restored one, also while the window is minimised or maximised.
  const RECT& r = placement.rcNormalPosition;
  normal = {r.left, r.top, r.right, r.bottom};
  return true;
}

void WinDesktop::EnableWindow(WindowHandle window, bool enable) {
  ::EnableWindow(ToHwnd(window), enable ? TRUE : FALSE);
}

void WinDesktop::SetTopmost(WindowHandle window) {
  // The two flags make the system ignore the four zeros, so only the stacking order changes and
  // not the place or size.
  SetWindowPos(ToHwnd(window), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void WinDesktop::SystemParametersInfo(SystemParameter parameter, int32_t value) {
  // Neither written to the user's profile nor broadcast. The running flag hands back its
  // previous state, which some systems insist on a place for.
  BOOL previous = FALSE;
  void* out = parameter == SystemParameter::kSetScreenSaverRunning ? &previous : nullptr;
  SystemParametersInfoW(static_cast<UINT>(parameter), static_cast<UINT>(value), out, 0);
}

// The system keeps a counter, and the cursor shows while it is 0 or more. Each call moves it by
// one and returns the new value, so hiding twice takes two shows to undo.
int32_t WinDesktop::ShowCursor(bool show) { return ::ShowCursor(show ? TRUE : FALSE); }

// Gives 2 (VER_PLATFORM_WIN32_NT) on NT-based systems, and 0 when the query fails.
int32_t WinDesktop::PlatformId() {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof(version);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (!GetVersionExW(&version)) return 0;
#pragma GCC diagnostic pop
  return static_cast<int32_t>(version.dwPlatformId);
}

// Reads at most buffer_size bytes of a value below HKEY_CURRENT_USER. The outcome is in the result
// code: ERROR_SUCCESS, or for instance ERROR_MORE_DATA when the value does not fit.
RegistryRead WinDesktop::ReadUserRegistryValue(std::string_view key, std::string_view value,
                                               std::size_t buffer_size) {
  HKEY opened = nullptr;
  RegOpenKeyExW(HKEY_CURRENT_USER, Widen(key).c_str(), 0, KEY_QUERY_VALUE, &opened);
  const OwnedKey owned(opened);  // a failed open leaves it null, so the read fails too
  std::vector<BYTE> buffer(buffer_size, 0);
  DWORD size = static_cast<DWORD>(buffer_size);
  DWORD type = 0;
  const LONG result = RegQueryValueExW(opened, Widen(value).c_str(), nullptr, &type,
                                       buffer.empty() ? nullptr : buffer.data(), &size);
  RegistryRead read;
  read.result = static_cast<int32_t>(result);
  read.type = static_cast<int32_t>(type);
  // A 4-byte value read into 16 bytes is cut to 4. With a buffer_size of 0 the query can succeed
  // while size holds the length needed, so the smaller of the two is taken. After a failure bytes
  // keeps the full buffer_size length, so check result first.
  if (result == ERROR_SUCCESS) buffer.resize(std::min<std::size_t>(size, buffer_size));
  read.bytes.assign(buffer.begin(), buffer.end());
  return read;
}

// An empty optional means the routine could not be obtained, which differs from an answer of 0
// given by the routine itself.
std::optional<int32_t> WinDesktop::VerifyScreenSavePwd(WindowHandle owner) {
  const auto verify = verify_password_.Get<VerifyScreenSavePwdProc>();
  if (verify == nullptr) return std::nullopt;
  return static_cast<int32_t>(verify(ToHwnd(owner)));
}

std::optional<int32_t> WinDesktop::PwdChangePassword(std::string_view provider_key,
                                                     WindowHandle owner) {
  const auto change = change_password_.Get<PwdChangePasswordProc>();
  if (change == nullptr) return std::nullopt;
  // The provider's key name is plain ASCII, which is the same in every ANSI code page.
  const std::string key(provider_key);
  // The string copy supplies the terminating NUL that a string_view need not have. The routine's
  // status code is returned unchanged.
  return static_cast<int32_t>(change(key.c_str(), ToHwnd(owner), 0, nullptr));
}

ScreenInfo WinDesktop::Screen() { return PrimaryScreen(); }

// The enumerators are cast straight to the system's index, so a new SystemMetric must carry the
// matching SM_ number.
int32_t WinDesktop::GetSystemMetrics(SystemMetric metric) {
  return ::GetSystemMetrics(static_cast<int>(metric));
}

ColorRef WinDesktop::GetSysColor(SystemColor color) {
  // The system's colour reference has red in the low byte, as ours does.
  return static_cast<ColorRef>(::GetSysColor(static_cast<int>(color)));
}

}  // namespace quorvels::win32
