#include "platform/qt/qt_event_loop.h"

#include <QCoreApplication>

#include "base/numbers.h"
#include "platform/ui/handler_guard.h"

namespace quorvels::qt {

QtEventLoop::QtEventLoop(Clock& clock) : clock_(clock) {
  deadline_.setSingleShot(true);
  deadline_.setTimerType(Qt::PreciseTimer);
}

void QtEventLoop::ProcessPending() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  RethrowKeptError();
}

void QtEventLoop::WaitUntil(int32_t deadline_tick) {
  const int32_t remaining = TickDiff(deadline_tick, clock_.TickCount());
  if (remaining <= 0) {
    ProcessPending();
    return;
  }
  // The timer's event ends the wait at the deadline if nothing else arrives first.
  deadline_.start(remaining);
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  deadline_.stop();
  RethrowKeptError();
}

void QtEventLoop::WaitForEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  RethrowKeptError();
}

void QtEventLoop::Post(std::function<void()> task) {
  QMetaObject::invokeMethod(
      &context_, [task = std::move(task)] { RunGuarded(task); }, Qt::QueuedConnection);
}

}  // namespace quorvels::qt
