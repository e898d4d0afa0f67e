#include "platform/win32/win_window_system.h"

#include <algorithm>
#include <stdexcept>

#include "platform/ui/handler_guard.h"
#include "platform/ui/key_stroke.h"
#include "platform/win32/dispatch_scope.h"
#include "platform/win32/key_state.h"
#include "platform/win32/present.h"
#include "platform/win32/resource_ids.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win_handles.h"

namespace quorvels::win32 {
namespace {

constexpr wchar_t kClassName[] = L"QuorvelsWindow";

class WinWindowPeer : public WindowPeer {
 public:
  WinWindowPeer(WinWindowSystem& system, HWND window) : system_(system), window_(window) {}
  ~WinWindowPeer() override { system_.Destroy(window_); }
  WinWindowPeer(const WinWindowPeer&) = delete;
  WinWindowPeer& operator=(const WinWindowPeer&) = delete;

  WindowHandle Handle() const override { return ToHandle(window_); }
  void SetCaption(std::string_view caption) override { system_.SetCaption(window_, caption); }
  // A picture inside a form shows no caption: its window text is what a tool reads.
  void SetAccessibleName(std::string_view name) override { system_.SetCaption(window_, name); }
  void SetGeometry(const PixelRect& outer) override { system_.SetGeometry(window_, outer); }
  PixelRect ClientRect() const override { return system_.ClientRect(window_); }
  void SetVisible(bool visible) override { system_.SetVisible(window_, visible); }
  void Present(const Image& image, const PixelRect& region) override {
    system_.Present(window_, image, region);
  }
  ControlHost* Controls() override { return system_.Controls(window_); }

 private:
  WinWindowSystem& system_;
  HWND window_;
};

struct Styles {
  DWORD style;
  DWORD ex_style;
};

Styles StylesFor(WindowStyle style) {
  switch (style) {
    case WindowStyle::kBorderless:
      // The saver: no frame, above everything, no taskbar button.
      return {WS_POPUP | WS_CLIPCHILDREN, WS_EX_TOPMOST | WS_EX_TOOLWINDOW};
    case WindowStyle::kFixedDialog:
      // A single fixed border, a caption with the close box, no minimise or maximise box.
      return {WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, WS_EX_DLGMODALFRAME};
    case WindowStyle::kChild:
      return {WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0};
  }
  return {WS_POPUP, 0};
}

// A present's context is the one GetDC gives the window, but left as it is when released: we
// change none of its attributes, and putting them back selects the default font again, for
// which Wine's X11 driver reads the X resource files at every present.
DWORD PresentDcFlags(WindowStyle style) {
  const DWORD window_style = StylesFor(style).style;
  DWORD flags = DCX_CACHE | DCX_NORESETATTRS;
  if ((window_style & WS_CLIPCHILDREN) != 0) flags |= DCX_CLIPCHILDREN;
  if ((window_style & WS_CLIPSIBLINGS) != 0) flags |= DCX_CLIPSIBLINGS;
  return flags;
}

int16_t ButtonMask(WPARAM wparam) {
  int16_t mask = 0;
  if ((wparam & MK_LBUTTON) != 0) mask |= 1;
  if ((wparam & MK_RBUTTON) != 0) mask |= 2;
  if ((wparam & MK_MBUTTON) != 0) mask |= 4;
  return mask;
}

float LowX(LPARAM lparam) { return static_cast<float>(static_cast<int16_t>(LOWORD(lparam))); }
float HighY(LPARAM lparam) { return static_cast<float>(static_cast<int16_t>(HIWORD(lparam))); }

void RegisterWindowClass(WNDPROC procedure) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = procedure;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(ID_APP));
  wc.lpszClassName = kClassName;
  RegisterClassExW(&wc);  // fails harmlessly when already registered
}

}  // namespace

WinWindowSystem::WinWindowSystem(EventLoop& events, HFONT dialog_font)
    : events_(events), dialog_font_(dialog_font) {
  RegisterWindowClass(&WindowProc);
}

WinWindowSystem::~WinWindowSystem() {
  std::vector<HWND> windows;
  for (const auto& [window, record] : live_) windows.push_back(window);
  for (HWND window : windows) Destroy(window);
}

std::unique_ptr<WindowPeer> WinWindowSystem::CreatePeer(const WindowSpec& request) {
  const Styles styles = StylesFor(request.style);
  HWND parent = request.style == WindowStyle::kChild ? ToHwnd(request.parent) : nullptr;
  if (request.style == WindowStyle::kChild && (parent == nullptr || !IsWindow(parent))) {
    // A control without a window stays hidden rather than show up alone on the screen.
    parent = HWND_MESSAGE;
  }
  // The record is made at WM_NCCREATE, so the messages of the creation itself are ours.
  Creation creation{*this, request};
  const HWND window = CreateWindowExW(styles.ex_style, kClassName, L"", styles.style, 0, 0, 0, 0,
                                      parent, nullptr, GetModuleHandleW(nullptr), &creation);
  if (window == nullptr || Find(window) == nullptr) {
    throw std::runtime_error("cannot create a window");
  }
  return std::make_unique<WinWindowPeer>(*this, window);
}

WinWindowSystem::Record* WinWindowSystem::Find(HWND window) {
  auto it = live_.find(window);
  return it == live_.end() ? nullptr : &it->second;
}

void WinWindowSystem::Destroy(HWND window) {
  Record* record = Find(window);
  if (record == nullptr) return;
  // The models go with the window object that owns the peer: the controls stop first.
  if (record->controls) record->controls->Detach();
  record->sink = nullptr;
  record->image = nullptr;
  DestroyWindow(window);  // its children with it; each is forgotten as it goes
  Forget(window);
}

void WinWindowSystem::Forget(HWND window) {
  auto it = live_.find(window);
  if (it == live_.end()) return;
  if (it->second.controls) {
    it->second.controls->Detach();
    DispatchScope::Retire(std::move(it->second.controls));
  }
  live_.erase(it);
  if (last_activated_ == window) last_activated_ = nullptr;
}

void WinWindowSystem::SetCaption(HWND window, std::string_view caption) {
  if (Find(window) != nullptr) SetWindowTextW(window, Widen(caption).c_str());
}

void WinWindowSystem::SetGeometry(HWND window, const PixelRect& outer) {
  if (Find(window) == nullptr) return;
  SetWindowPos(window, nullptr, outer.left, outer.top, std::max(outer.Width(), 0),
               std::max(outer.Height(), 0), SWP_NOZORDER | SWP_NOACTIVATE);
}

PixelRect WinWindowSystem::ClientRect(HWND window) const {
  if (live_.count(window) == 0) return {};
  RECT rect{};
  if (!::GetClientRect(window, &rect)) return {};
  return {0, 0, rect.right - rect.left, rect.bottom - rect.top};
}

void WinWindowSystem::SetVisible(HWND window, bool visible) {
  Record* record = Find(window);
  if (record == nullptr) return;
  if (!visible) {
    ShowWindow(window, SW_HIDE);
    return;
  }
  if (record->style == WindowStyle::kChild) {
    ShowWindow(window, SW_SHOWNA);
    return;
  }
  // Where the pointer stands as the window comes is no move of the user's.
  record->mouse_seen = GetCursorPos(&record->last_mouse) != FALSE;
  ShowWindow(window, SW_SHOW);
  ::SetForegroundWindow(window);
  // Reported by us too: the system may refuse to activate a window of a process that did
  // not get the last input; the model's activation must come either way.
  ReportActivation(window);
}

void WinWindowSystem::ReportActivation(HWND window) {
  Record* record = Find(window);
  if (record == nullptr || record->sink == nullptr || record->style == WindowStyle::kChild) return;
  if (last_activated_ == window) return;
  last_activated_ = window;
  events_.Post([this, window] {
    Record* shown = Find(window);
    if (shown == nullptr || shown->sink == nullptr || !IsWindowVisible(window)) return;
    shown->sink->DispatchActivate();
  });
}

void WinWindowSystem::Present(HWND window, const Image& image, const PixelRect& region) {
  Record* record = Find(window);
  if (record == nullptr || region.Empty() || record->image == nullptr) return;
  const WindowDc dc(window, PresentDcFlags(record->style));
  if (dc.get() == nullptr) return;
  PaintChanged(dc.get(), image, region);
}

ControlHost* WinWindowSystem::Controls(HWND window) {
  Record* record = Find(window);
  if (record == nullptr || record->style == WindowStyle::kChild) return nullptr;
  if (!record->controls) {
    record->controls = std::make_unique<FormControls>(window, record->sink, dialog_font_);
  }
  return record->controls.get();
}

LRESULT CALLBACK WinWindowSystem::WindowProc(HWND window, UINT message, WPARAM wparam,
                                             LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    if (auto* creation = static_cast<const Creation*>(create->lpCreateParams)) {
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&creation->system));
      creation->system.Adopt(window, creation->request);
    }
  }
  auto* system = reinterpret_cast<WinWindowSystem*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (system == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  const DispatchScope scope;
  return system->Handle(window, message, wparam, lparam);
}

void WinWindowSystem::Adopt(HWND window, const WindowSpec& request) {
  Record& record = live_[window];
  record.style = request.style;
  record.sink = request.sink;
  record.image = request.image;
}

void WinWindowSystem::Deliver(HWND window, const std::function<void(InputSink&)>& call) {
  Record* record = Find(window);
  if (record == nullptr || record->sink == nullptr) return;
  InputSink* sink = record->sink;
  RunGuarded([&] { call(*sink); });
}

void WinWindowSystem::OnMouseMove(HWND window, WPARAM wparam, LPARAM lparam) {
  Record* record = Find(window);
  if (record == nullptr || record->sink == nullptr) return;
  // The system also reports a "move" when a window appears under a pointer that stands still
  // (and after some cursor changes); only a change of position is a move.
  ::POINT at{static_cast<int16_t>(LOWORD(lparam)), static_cast<int16_t>(HIWORD(lparam))};
  ClientToScreen(window, &at);
  if (record->mouse_seen && at.x == record->last_mouse.x && at.y == record->last_mouse.y) return;
  record->mouse_seen = true;
  record->last_mouse = at;
  const int16_t buttons = ButtonMask(wparam);
  const int16_t shift = ShiftState();
  const float x = LowX(lparam);
  const float y = HighY(lparam);
  Deliver(window, [&](InputSink& sink) { sink.DispatchMouseMove(buttons, shift, x, y); });
}

LRESULT WinWindowSystem::Handle(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      const HDC dc = BeginPaint(window, &paint);
      const Record* record = Find(window);
      PaintImage(dc, record != nullptr ? record->image : nullptr, paint.rcPaint);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // every pixel comes from the image: no background fill, no flicker
    case WM_MOUSEMOVE:
      OnMouseMove(window, wparam, lparam);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      const int16_t button = message == WM_LBUTTONDOWN ? 1 : message == WM_RBUTTONDOWN ? 2 : 4;
      const int16_t shift = ShiftState();
      const float x = LowX(lparam);
      const float y = HighY(lparam);
      Deliver(window, [&](InputSink& sink) { sink.DispatchMouseDown(button, shift, x, y); });
      return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      const auto key = static_cast<int16_t>(wparam);
      const int16_t shift = ShiftState();
      Deliver(window, [&](InputSink& sink) { sink.DispatchKeyDown(key, shift); });
      // Alt+F4 and the window menu come from the system's handling of the Alt keys.
      if (message == WM_SYSKEYDOWN && Find(window) != nullptr) {
        return DefWindowProcW(window, message, wparam, lparam);
      }
      return 0;
    }
    case WM_CHAR:
      if (ReachesKeyPress(static_cast<uint32_t>(wparam))) {
        const auto ascii = static_cast<int16_t>(wparam);
        Deliver(window, [&](InputSink& sink) { sink.DispatchKeyPress(ascii); });
      }
      return 0;
    case WM_SYSCHAR: {
      Record* record = Find(window);
      if (record != nullptr && record->controls && record->controls->OnAccessKey(wparam)) return 0;
      if (record != nullptr && record->style == WindowStyle::kBorderless) return 0;
      break;
    }
    case WM_DISPLAYCHANGE:
      // Sent to every top-level window when the screens change: the saver takes the new size.
      Deliver(window, [](InputSink& sink) { sink.DispatchDisplayChange(); });
      break;
    case WM_CLOSE:
      // The model decides: it unloads the window (or refuses), which destroys it.
      Deliver(window, [](InputSink& sink) { sink.DispatchClose(); });
      return 0;
    case WM_SYSCOMMAND: {
      const WPARAM command = wparam & 0xFFF0;
      if (command == SC_CLOSE) {
        Deliver(window, [](InputSink& sink) { sink.DispatchClose(); });
        return 0;
      }
      const Record* record = Find(window);
      // A saver that runs is the screen saver: the system starts no other over it.
      if (command == SC_SCREENSAVE && record != nullptr &&
          record->style == WindowStyle::kBorderless) {
        return 0;
      }
      break;
    }
    case WM_ENDSESSION:
      if (wparam != FALSE) Deliver(window, [](InputSink& sink) { sink.DispatchClose(); });
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wparam) != WA_INACTIVE) ReportActivation(window);
      break;
    case WM_SETFOCUS: {
      Record* record = Find(window);
      if (record != nullptr && record->controls) record->controls->OnFormFocus();
      return 0;
    }
    case WM_COMMAND: {
      Record* record = Find(window);
      if (record != nullptr && record->controls && lparam != 0 &&
          record->controls->OnCommand(reinterpret_cast<HWND>(lparam), HIWORD(wparam))) {
        return 0;
      }
      break;
    }
    case WM_VSCROLL: {
      Record* record = Find(window);
      if (record != nullptr && record->controls && lparam != 0 &&
          record->controls->OnVScroll(reinterpret_cast<HWND>(lparam), LOWORD(wparam))) {
        return 0;
      }
      break;
    }
    case WM_GETOBJECT: {
      Record* record = Find(window);
      if (record != nullptr && record->controls) {
        if (const LRESULT object = record->controls->OnGetObject(wparam, lparam)) return object;
      }
      break;
    }
    case WM_CTLCOLORSTATIC: {
      Record* record = Find(window);
      if (record != nullptr && record->controls) {
        if (HBRUSH brush = record->controls->OnStaticColors(reinterpret_cast<HWND>(lparam),
                                                            reinterpret_cast<HDC>(wparam))) {
          return reinterpret_cast<LRESULT>(brush);
        }
      }
      break;
    }
    case WM_NCDESTROY:
      Forget(window);
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace quorvels::win32
