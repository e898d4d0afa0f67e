/*
 * Runs the thread's window messages and the tasks posted to it. Post puts the task in a deque and
 * a kRunTask message in the system's queue; whichever loop dispatches that message, WindowProc
 * takes one task from the front, so tasks start in posting order. Errors kept while dispatching
 * are rethrown by ProcessPending and WaitForEvents after draining, outside the system's callback.
 */
#include "platform/win32/win_event_loop.h"

#include <stdexcept>

#include "base/numbers.h"
#include "platform/ui/handler_guard.h"

namespace quorvels::win32 {
namespace {

constexpr wchar_t kClassName[] = L"QuorvelsMessages";
constexpr UINT kRunTask = WM_APP + 1;

int64_t CountsPerMs() {
  LARGE_INTEGER frequency{};
  if (!QueryPerformanceFrequency(&frequency)) return 1;
  // A frequency of 10,000,000 counts per second gives 10,000 per millisecond.
  return frequency.QuadPart / 1000;
}

void RegisterMessageClass(WNDPROC procedure) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = procedure;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kClassName;
  RegisterClassExW(&wc);  // fails harmlessly when already registered
}

}  // namespace

WinEventLoop::WinEventLoop(Clock& clock) : clock_(clock), look_(CountsPerMs()) {
  RegisterMessageClass(&WindowProc);
  // The loop is the window's from WM_NCCREATE on (see WindowProc).
  window_.Reset(CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleW(nullptr), this));
  if (!window_) throw std::runtime_error("cannot create the message window");
}

// The members go after this body, tasks_ before window_, so the window must lose its pointer to
// the loop first.
WinEventLoop::~WinEventLoop() { SetWindowLongPtrW(window_.get(), GWLP_USERDATA, 0); }

LRESULT CALLBACK WinEventLoop::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* loop = reinterpret_cast<WinEventLoop*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == kRunTask && loop != nullptr) {
    loop->RunNextTask();
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

void WinEventLoop::RunNextTask() {
  if (tasks_.empty()) return;
  // Taken off the deque before it runs: the task may post others or open a modal loop that comes
  // back here.
  std::function<void()> task = std::move(tasks_.front());
  tasks_.pop_front();
  RunGuarded(task);
}

void WinEventLoop::Post(std::function<void()> task) {
  tasks_.push_back(std::move(task));
  PostMessageW(window_.get(), kRunTask, 0, 0);
  look_.Owe();
}

int64_t WinEventLoop::Now() {
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

int WinEventLoop::Drain() {
  int handled = 0;
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    ++handled;
  }
  // Recorded only once the queue is empty, including messages that arrived during dispatch; this
  // also clears what Post owed.
  look_.Looked(Now());
  return handled;
}

void WinEventLoop::ProcessPending() {
  if (look_.Due(Now())) Drain();
  RethrowKeptError();
}

void WinEventLoop::WaitUntil(int32_t deadline_tick) {
  const int32_t remaining = TickDiff(deadline_tick, clock_.TickCount());
  if (remaining > 0) {
    // Wakes for the first message (also one already in the queue) or at the deadline; at
    // the deadline the queue is known empty, which counts as a look (the wait also sent out
    // what was drawn).
    if (MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(remaining), QS_ALLINPUT,
                                    MWMO_INPUTAVAILABLE) == WAIT_TIMEOUT &&
        tasks_.empty()) {
      // Skipped while a task is still queued, so that an owed look stays owed.
      look_.Looked(Now());
    }
  }
  ProcessPending();
}

void WinEventLoop::WaitForEvents() {
  // A wake need not bring a posted message: PeekMessageW delivers sent ones itself and returns
  // none, so the wait starts again.
  while (Drain() == 0) {
    MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
  RethrowKeptError();
}

}  // namespace quorvels::win32
