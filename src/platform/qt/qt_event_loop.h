#pragma once
#include <QObject>
#include <QTimer>

#include "platform/ui/clock.h"
#include "platform/ui/event_loop.h"

namespace quorvels::qt {

// The toolkit's event queue as the program's pump. Waits block in the toolkit's dispatcher
// (with a timer at the deadline), so an idle program takes no processor time.
class QtEventLoop : public EventLoop {
 public:
  explicit QtEventLoop(Clock& clock);

  void ProcessPending() override;
  void WaitUntil(int32_t deadline_tick) override;
  void WaitForEvents() override;
  void Post(std::function<void()> task) override;

 private:
  Clock& clock_;
  QObject context_;  // owns the queued calls, so none outlives the loop
  QTimer deadline_;
};

}  // namespace quorvels::qt
