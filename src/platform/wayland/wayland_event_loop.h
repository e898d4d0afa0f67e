#pragma once
// The one thread's pump on a Wayland connection: it waits in poll() on the compositor's socket
// and on descriptors of our own (the termination signals), until the next deadline. Listeners
// run inside libwayland's dispatch, which C frames surround: they only note what arrived and
// queue tasks, which run here, in our own frames, guarded as every model handler is. A look at
// the socket is a poll() and libwayland's read preparation, so the pump between steps looks by
// QueueLook's rule; our own tasks run at every pump.
#include <deque>
#include <functional>
#include <vector>

#include "platform/posix/monotonic_tick.h"
#include "platform/ui/clock.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/queue_look.h"
#include "platform/wayland/wayland_connection.h"

namespace quorvels::wayland {

class WaylandEventLoop : public EventLoop {
 public:
  WaylandEventLoop(Connection& connection, Clock& clock)
      : connection_(connection), clock_(clock), look_(posix::kNanosecondsPerMs) {}

  void ProcessPending() override;
  void WaitUntil(int32_t deadline_tick) override;
  void WaitForDisplay(int32_t deadline_tick) override;
  void WaitForPeriodEnd(int32_t deadline_tick) override;
  void WaitForEvents() override;
  void Post(std::function<void()> task) override;

  // Another descriptor to wait on; `ready` runs as a task when it can be read.
  void Watch(int fd, std::function<void()> ready);
  // Runs once, as a task, if the compositor's connection breaks.
  void OnConnectionLost(std::function<void()> lost) { on_lost_ = std::move(lost); }
  // The compositor's connection broke (it went away, or ended ours for an error).
  bool ConnectionLost() const { return lost_; }

 private:
  // Waits up to timeout_ms (-1: without limit) for the compositor or a watched descriptor and
  // dispatches what came; returns the number of events and tasks that came.
  int Poll(int timeout_ms);
  // WaitUntil; `coalesced`: the compositor's events are read only when it ends.
  void Wait(int32_t deadline_tick, bool coalesced);
  // A period end further off than this is waited for as any other deadline: input must not
  // wait longer.
  static constexpr int32_t kLongestPeriodMs = 50;
  // Runs the tasks queued before it began; returns how many ran.
  int RunTasks();

  Connection& connection_;
  Clock& clock_;
  std::deque<std::function<void()>> tasks_;
  struct WatchedFd {
    int fd;
    std::function<void()> ready;
  };
  std::vector<WatchedFd> watches_;
  std::function<void()> on_lost_;
  bool lost_ = false;
  QueueLook look_;
};

}  // namespace quorvels::wayland
