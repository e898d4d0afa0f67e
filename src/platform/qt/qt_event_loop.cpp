#include "platform/qt/qt_event_loop.h"

#include <poll.h>

#include <QCoreApplication>

#include "base/numbers.h"
#include "platform/posix/monotonic_tick.h"
#include "platform/ui/handler_guard.h"

namespace quorvels::qt {

QtEventLoop::QtEventLoop(Clock& clock) : clock_(clock), look_(posix::kNanosecondsPerMs) {
  deadline_.setSingleShot(true);
  deadline_.setTimerType(Qt::PreciseTimer);
}

void QtEventLoop::Look(QEventLoop::ProcessEventsFlags flags) {
  // The dispatcher delivers the calls queued when it began; one that a handler queues now
  // waits for the next look, which it makes owed.
  look_.Begins();
  QCoreApplication::processEvents(flags);
  look_.Seen(posix::MonotonicNanoseconds());
}

void QtEventLoop::ProcessPending() {
  if (look_.Due(posix::MonotonicNanoseconds())) Look(QEventLoop::AllEvents);
  RethrowKeptError();
}

void QtEventLoop::WaitUntil(int32_t deadline_tick) {
  const int32_t remaining = TickDiff(deadline_tick, clock_.TickCount());
  if (remaining <= 0) {
    ProcessPending();
    return;
  }
  if (remaining <= kCoalescedWaitMs && !look_.Owed()) {
    // A signal cuts the sleep short; its handler's notifier is seen in the look after it.
    poll(nullptr, 0, remaining);
    Look(QEventLoop::AllEvents);
    RethrowKeptError();
    return;
  }
  // The timer's event ends the wait at the deadline if nothing else arrives first.
  deadline_.start(remaining);
  Look(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  deadline_.stop();
  RethrowKeptError();
}

void QtEventLoop::WaitForEvents() {
  Look(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  RethrowKeptError();
}

void QtEventLoop::Post(std::function<void()> task) {
  QMetaObject::invokeMethod(
      &context_, [task = std::move(task)] { RunGuarded(task); }, Qt::QueuedConnection);
  look_.Owe();
}

}  // namespace quorvels::qt
