/*
 * Turns every wait into a jump of the virtual clock. Tasks sit in two tick-keyed schedules until
 * due, then move to one posted queue, which only ProcessPending runs. The waits first collect what
 * is due, advance the clock only if nothing is, and finish with a pump, so tasks run on the
 * caller's stack at the virtual time reached. A run that passes its time limit, spins idle or has
 * nothing to wait for ends in SimStall.
 */
#include "platform/sim/sim_event_loop.h"

#include <algorithm>

#include "base/numbers.h"
#include "platform/ui/queue_look.h"

namespace quorvels::sim {

int64_t SimEventLoop::Now64() {
  const int32_t tick = clock_.TickCount();
  if (!started_) {
    started_ = true;
    now64_ = tick;
  } else {
    // The signed difference carries the count across the wrap: going from 2147483647 to
    // -2147483648 adds 1. This holds only while the clock moves less than 2^31 ms between calls.
    now64_ += TickDiff(tick, last_tick_);
  }
  last_tick_ = tick;
  return now64_;
}

void SimEventLoop::At(int32_t tick, std::function<void()> task) {
  const int64_t now = Now64();
  // A tick already past gets a key below now, so the task runs at the next pump.
  scheduled_.emplace(now + TickDiff(tick, static_cast<int32_t>(now)), std::move(task));
}

void SimEventLoop::AtDisplay(int32_t tick, std::function<void()> task) {
  const int64_t now = Now64();
  display_.emplace(now + TickDiff(tick, static_cast<int32_t>(now)), std::move(task));
}

void SimEventLoop::MoveDueToPosted() {
  const int64_t now = Now64();
  // Both schedules in the order of their ticks.
  for (;;) {
    const bool scheduled_due = !scheduled_.empty() && scheduled_.begin()->first <= now;
    const bool display_due = !display_.empty() && display_.begin()->first <= now;
    if (!scheduled_due && !display_due) return;
    // The earlier key goes first and a tie goes to scheduled_: with 1005 there and 1003 in
    // display_, the display task runs first.
    auto& from =
        !display_due || (scheduled_due && scheduled_.begin()->first <= display_.begin()->first)
            ? scheduled_
            : display_;
    posted_.push_back(std::move(from.begin()->second));
    from.erase(from.begin());
  }
}

void SimEventLoop::ProcessPending() {
  ++process_count_;
  MoveDueToPosted();
  // Only what is pending now: an event posted by a handler waits for the next pump.
  std::size_t pending = posted_.size();
  if (pending == 0) {
    // A loop that pumps forever without waiting would hang the test: fail it instead.
    if (time_limit_hit_ || ++idle_pumps_ > kMaxIdlePumps) {
      time_limit_hit_ = true;
      throw SimStall("sim: the program pumps events in a loop that never waits");
    }
    return;
  }
  idle_pumps_ = 0;
  // A handler may pump again and drain the queue itself, hence the empty check beside the count.
  while (pending-- > 0 && !posted_.empty()) {
    auto task = std::move(posted_.front());
    posted_.pop_front();
    task();
  }
}

void SimEventLoop::AdvanceTo(int32_t tick) {
  const int64_t now = Now64();
  const int64_t target = now + TickDiff(tick, static_cast<int32_t>(now));
  if (time_limit_hit_ || target > time_limit_) {
    time_limit_hit_ = true;
    throw SimStall("sim: waited beyond the test's time limit");
  }
  if (TickDiff(tick, clock_.TickCount()) > 0) {
    clock_.Set(tick);
    idle_pumps_ = 0;
  }
}

void SimEventLoop::WaitUntil(int32_t deadline_tick) {
  Wait(deadline_tick, TickDiff(deadline_tick, clock_.TickCount()) > kCoalescedWaitMs);
}

void SimEventLoop::WaitForDisplay(int32_t deadline_tick) { Wait(deadline_tick, true); }

void SimEventLoop::WaitForPeriodEnd(int32_t deadline_tick) { Wait(deadline_tick, false); }

void SimEventLoop::Wait(int32_t deadline_tick, bool display_wakes) {
  ++wait_count_;
  MoveDueToPosted();
  if (posted_.empty() && TickDiff(deadline_tick, clock_.TickCount()) > 0) {
    // With deadline 1010 and a lateness of 3 the wait ends at 1013, but a scheduled event at 1005
    // ends it at 1005.
    const int32_t ends = late_by_ ? TickAdd(deadline_tick, late_by_(deadline_tick)) : deadline_tick;
    const int64_t now = Now64();
    int64_t end_key = now + TickDiff(ends, static_cast<int32_t>(now));
    if (!scheduled_.empty()) end_key = std::min(end_key, scheduled_.begin()->first);
    if (display_wakes && !display_.empty()) end_key = std::min(end_key, display_.begin()->first);
    AdvanceTo(static_cast<int32_t>(end_key));
  }
  ProcessPending();
}

void SimEventLoop::WaitForEvents() {
  ++wait_count_;
  MoveDueToPosted();
  if (posted_.empty()) {
    if (scheduled_.empty() && display_.empty()) {
      throw SimStall("sim: waiting for an event that nothing scheduled");
    }
    // No deadline bounds this wait, so the nearest key of either schedule does, and late_by_ plays
    // no part.
    int64_t next = INT64_MAX;
    if (!scheduled_.empty()) next = scheduled_.begin()->first;
    if (!display_.empty()) next = std::min(next, display_.begin()->first);
    AdvanceTo(static_cast<int32_t>(next));
  }
  ProcessPending();
}

}  // namespace quorvels::sim
