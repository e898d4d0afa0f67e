#pragma once
// The program's windows over CreateWindowExW. Every window it made is kept by its handle, so
// that a window destroyed behind our back (a preview host taking our picture box along) turns
// every later call on it into a no-op.
#include <map>
#include <memory>
#include <vector>

#include "platform/ui/event_loop.h"
#include "platform/ui/window_system.h"
#include "platform/win32/form_controls.h"
#include "platform/win32/win_api.h"

namespace quorvels::win32 {

class WinWindowSystem : public WindowSystem {
 public:
  WinWindowSystem(EventLoop& events, HFONT dialog_font);
  ~WinWindowSystem() override;
  WinWindowSystem(const WinWindowSystem&) = delete;
  WinWindowSystem& operator=(const WinWindowSystem&) = delete;

  std::unique_ptr<WindowPeer> CreatePeer(const WindowSpec& request) override;

  bool IsOurs(HWND window) const { return live_.count(window) != 0; }

  // Peer operations; no-ops once the window is gone.
  void SetCaption(HWND window, std::string_view caption);
  void SetGeometry(HWND window, const PixelRect& outer);
  PixelRect ClientRect(HWND window) const;
  void SetVisible(HWND window, bool visible);
  void Present(HWND window, const Image& image, const PixelRect& region);
  void Destroy(HWND window);
  ControlHost* Controls(HWND window);

 private:
  struct Record {
    WindowStyle style = WindowStyle::kBorderless;
    InputSink* sink = nullptr;
    const Image* image = nullptr;
    std::unique_ptr<FormControls> controls;
    bool mouse_seen = false;
    ::POINT last_mouse{};  // screen position of the last move reported
  };

  // What CreatePeer hands to the window procedure for WM_NCCREATE.
  struct Creation {
    WinWindowSystem& system;
    const WindowSpec& request;
  };

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  // Keeps a window being created as ours, from its first message on.
  void Adopt(HWND window, const WindowSpec& request);
  LRESULT Handle(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  Record* Find(HWND window);
  // Runs a model handler for the window's input, guarded, if the window still has a sink.
  void Deliver(HWND window, const std::function<void(InputSink&)>& call);
  void ReportActivation(HWND window);
  void OnMouseMove(HWND window, WPARAM wparam, LPARAM lparam);
  void Forget(HWND window);

  EventLoop& events_;
  HFONT dialog_font_;
  std::map<HWND, Record> live_;
  HWND last_activated_ = nullptr;
};

}  // namespace quorvels::win32
