#pragma once
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include "platform/ui/clock.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/queue_look.h"

namespace quorvels::qt {

// The toolkit's event queue as the program's pump. Waits block in the toolkit's dispatcher
// (with a timer at the deadline), so an idle program takes no processor time. A look at the
// queue is a trip through the dispatcher and a poll of its descriptors, so the pump between
// steps looks by QueueLook's rule.
class QtEventLoop : public EventLoop {
 public:
  explicit QtEventLoop(Clock& clock);

  void ProcessPending() override;
  void WaitUntil(int32_t deadline_tick) override;
  void WaitForEvents() override;
  void Post(std::function<void()> task) override;

 private:
  // Lets the toolkit process events with `flags`; counts as a look at the queue.
  void Look(QEventLoop::ProcessEventsFlags flags);

  Clock& clock_;
  QObject context_;  // owns the queued calls, so none outlives the loop
  QTimer deadline_;
  QueueLook look_;
};

}  // namespace quorvels::qt
