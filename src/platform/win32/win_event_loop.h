#pragma once
// The one thread's message pump. Posted calls travel as messages to a message-only window of
// our own, so they keep their place among the other posted messages and also run inside the
// system's modal loops (a message box, the password dialog). That window also owns the
// clipboard while the program puts a picture on it.
#include <deque>
#include <functional>

#include "platform/ui/clock.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/queue_look.h"
#include "platform/win32/win_api.h"
#include "platform/win32/win_handles.h"

namespace quorvels::win32 {

class WinEventLoop : public EventLoop {
 public:
  explicit WinEventLoop(Clock& clock);
  ~WinEventLoop() override;
  WinEventLoop(const WinEventLoop&) = delete;
  WinEventLoop& operator=(const WinEventLoop&) = delete;

  void ProcessPending() override;
  void WaitUntil(int32_t deadline_tick) override;
  void WaitForEvents() override;
  void Post(std::function<void()> task) override;

  HWND MessageWindow() const { return window_.get(); }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  // Dispatches what is queued now; returns how many messages it handled.
  int Drain();
  static int64_t Now();
  void RunNextTask();

  Clock& clock_;
  OwnedWindow window_;
  std::deque<std::function<void()>> tasks_;
  // Under Wine every look is a round trip to the Wine server, and the display's events reach
  // the queue only when a look reads them. Wine sends a window's drawing to the display when
  // its thread finds the queue empty, in a look or a wait: within the millisecond too.
  QueueLook look_;
};

}  // namespace quorvels::win32
