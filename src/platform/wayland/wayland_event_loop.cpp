#include "platform/wayland/wayland_event_loop.h"

#include <poll.h>

#include <cerrno>

#include "base/numbers.h"
#include "platform/posix/monotonic_tick.h"
#include "platform/ui/handler_guard.h"

namespace quorvels::wayland {

void WaylandEventLoop::Post(std::function<void()> task) { tasks_.push_back(std::move(task)); }

void WaylandEventLoop::Watch(int fd, std::function<void()> ready) {
  watches_.push_back({fd, std::move(ready)});
}

int WaylandEventLoop::RunTasks() {
  // A task may queue more (and may pump again itself): those wait for the next round.
  std::size_t count = tasks_.size();
  int ran = 0;
  while (count-- > 0 && !tasks_.empty()) {
    // The task leaves the queue before it runs, so a pump inside it cannot run it twice. Such a
    // pump may also empty the queue, hence the second condition of the loop.
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    RunGuarded(task);
    ++ran;
  }
  return ran;
}

int WaylandEventLoop::Poll(int timeout_ms) {
  wl_display* display = connection_.display();
  int came = 0;
  std::vector<pollfd> fds;
  if (!lost_) {
    // Events already read but not dispatched must be handled before waiting for more.
    while (wl_display_prepare_read(display) != 0) {
      // Preparing to read fails as long as events lie undispatched in the queue, so they are
      // dispatched until it succeeds.
      const int dispatched = wl_display_dispatch_pending(display);
      if (dispatched < 0) break;
      came += dispatched;
    }
    // Work is already at hand, so the descriptors are only looked at, without waiting.
    if (came > 0 || !tasks_.empty()) timeout_ms = 0;
    // What does not fit the socket now goes with the next flush.
    wl_display_flush(display);
    fds.push_back({wl_display_get_fd(display), POLLIN, 0});
  }
  for (const WatchedFd& watch : watches_) fds.push_back({watch.fd, POLLIN, 0});
  const int ready = poll(fds.data(), fds.size(), timeout_ms);
  std::size_t first_watch = 0;
  if (!lost_) {
    first_watch = 1;
    // A prepared read must end in either a read or a cancel, also when poll() timed out or only a
    // watched descriptor woke it.
    if (ready > 0 && (fds[0].revents & POLLIN) != 0) {
      wl_display_read_events(display);
    } else {
      wl_display_cancel_read(display);
    }
    const int dispatched = wl_display_dispatch_pending(display);
    if (dispatched > 0) came += dispatched;
    if (connection_.Failed() || (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR)) != 0)) {
      // From here on the socket is left out of the poll and never flushed, and the handler is
      // queued only this once. Watched descriptors go on working.
      lost_ = true;
      if (on_lost_) Post(on_lost_);
      ++came;
    } else {
      wl_display_flush(display);
    }
  }
  for (std::size_t i = first_watch; ready > 0 && i < fds.size(); ++i) {
    if ((fds[i].revents & POLLIN) != 0) {
      // Slot 0 is the socket while the connection stands, so fds[1] belongs to watches_[0]. Once
      // it is lost, the two indexes are equal.
      Post(watches_[i - first_watch].ready);
      ++came;
    }
  }
  return came;
}

void WaylandEventLoop::ProcessPending() {
  // Our tasks need no look at the socket: they run at every pump.
  if (look_.Due(posix::MonotonicNanoseconds())) {
    Poll(0);
    look_.Looked(posix::MonotonicNanoseconds());
  }
  RunTasks();
  if (!lost_) wl_display_flush(connection_.display());
  RethrowKeptError();
}

void WaylandEventLoop::WaitUntil(int32_t deadline_tick) {
  const int32_t remaining = TickDiff(deadline_tick, clock_.TickCount());
  Wait(deadline_tick, remaining <= kCoalescedWaitMs);
}

void WaylandEventLoop::WaitForPeriodEnd(int32_t deadline_tick) {
  const int32_t remaining = TickDiff(deadline_tick, clock_.TickCount());
  Wait(deadline_tick, remaining <= kLongestPeriodMs);
}

void WaylandEventLoop::Wait(int32_t deadline_tick, bool coalesced) {
  if (!tasks_.empty()) {
    ProcessPending();
    return;
  }
  int32_t remaining = TickDiff(deadline_tick, clock_.TickCount());
  if (remaining <= 0) {
    ProcessPending();
    return;
  }
  if (coalesced) {
    // Only our own watches (the termination signals) end the sleep early; the compositor's
    // events are read when it ends.
    std::vector<pollfd> fds;
    for (const WatchedFd& watch : watches_) fds.push_back({watch.fd, POLLIN, 0});
    if (!lost_) wl_display_flush(connection_.display());
    poll(fds.data(), fds.size(), remaining);
    remaining = 0;
  }
  Poll(remaining);
  look_.Looked(posix::MonotonicNanoseconds());
  RunTasks();
  if (!lost_) wl_display_flush(connection_.display());
  RethrowKeptError();
}

void WaylandEventLoop::WaitForDisplay(int32_t deadline_tick) {
  // The frame callback ends the wait as it comes: no sleep that leaves the socket unread.
  Wait(deadline_tick, false);
}

void WaylandEventLoop::WaitForEvents() {
  // Tasks already queued count as events: if one ran, there is no wait at all. Otherwise it polls
  // without limit until something comes.
  int came = RunTasks();
  while (came == 0) {
    came = Poll(-1);
    look_.Looked(posix::MonotonicNanoseconds());
    came += RunTasks();
  }
  if (!lost_) wl_display_flush(connection_.display());
  RethrowKeptError();
}

}  // namespace quorvels::wayland
