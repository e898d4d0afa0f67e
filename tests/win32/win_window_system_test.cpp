// The Windows backend's own windows from their first messages on: what the system sends while
// CreateWindowExW runs reaches the window's model, not the system's default handling.
#include "platform/win32/win_window_system.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win32/win_clock.h"
#include "platform/win32/win_event_loop.h"

namespace quorvels::win32 {
namespace {

class CloseCounter : public InputSink {
 public:
  void DispatchActivate() override {}
  void DispatchMouseDown(int16_t, int16_t, float, float) override {}
  void DispatchMouseMove(int16_t, int16_t, float, float) override {}
  void DispatchKeyDown(int16_t, int16_t) override {}
  void DispatchKeyPress(int16_t) override {}
  void DispatchClose() override { ++closes; }

  int closes = 0;
};

// Asks every window that has just handled its WM_CREATE to close, as another program may.
LRESULT CALLBACK CloseAfterCreate(int code, WPARAM wparam, LPARAM lparam) {
  const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(lparam);
  if (code == HC_ACTION && sent->message == WM_CREATE) SendMessageW(sent->hwnd, WM_CLOSE, 0, 0);
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

TEST(WinWindowSystemTest, ACloseDuringTheCreationGoesToTheModel) {
  WinClock clock;
  WinEventLoop events(clock);
  WinWindowSystem system(events, nullptr);
  CloseCounter sink;
  HHOOK hook =
      SetWindowsHookExW(WH_CALLWNDPROCRET, &CloseAfterCreate, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  std::unique_ptr<WindowPeer> peer;
  // A child in the message-only parent, so that no display is needed. The system's default
  // for WM_CLOSE destroys the window, and the creation fails.
  EXPECT_NO_THROW(peer = system.CreatePeer({WindowStyle::kChild, 0, &sink, nullptr}));
  UnhookWindowsHookEx(hook);
  EXPECT_EQ(sink.closes, 1);
  ASSERT_NE(peer, nullptr);
  EXPECT_TRUE(IsWindow(ToHwnd(peer->Handle())));
  EXPECT_TRUE(system.IsOurs(ToHwnd(peer->Handle())));
}

}  // namespace
}  // namespace quorvels::win32
