#pragma once
// The idle watcher (`--idle`): once the session has had no input for the wait and nothing
// inhibits it, it starts the saver as its child; once the saver has ended, it waits for the next
// idle period. An inhibit held when the session goes idle keeps the saver off, and the wait
// starts again when the inhibit ends or at the next input.
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>

#include "idle/inhibit_book.h"
#include "platform/ui/child_launcher.h"
#include "platform/ui/clock.h"
#include "platform/ui/desktop_inhibit.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/idle_monitor.h"

namespace quorvels {

struct IdleWatcherParts {
  EventLoop& events;
  Clock& clock;
  IdleMonitor& monitor;
  ChildLauncher& launcher;
  // Where the desktop keeps the inhibits itself; null where we keep them (book()).
  DesktopInhibit* desktop = nullptr;
};

// The desktop tells no one when its inhibit ends: while it holds the saver off, it is asked
// again this often.
inline constexpr int32_t kDesktopRecheckMs = 5000;

class IdleWatcher final : private IdleListener, private ChildListener {
 public:
  // `errors` gets one line for a saver that cannot start.
  IdleWatcher(const IdleWatcherParts& parts, uint32_t wait_ms, std::ostream& errors);
  ~IdleWatcher() override;
  IdleWatcher(const IdleWatcher&) = delete;
  IdleWatcher& operator=(const IdleWatcher&) = delete;

  // The inhibits that players and browsers hold through our own service.
  InhibitBook& book() { return book_; }

  // Watches until Stop; ends a running saver and returns Stop's status.
  int Run();
  // Ends Run once the event at hand has been handled.
  void Stop(int status);

  bool SaverRunning() const { return state_ == State::kSaverRunning; }

 private:
  enum class State { kWaiting, kHeldOff, kSaverRunning };

  void OnIdle() override;
  void OnResumed() override;
  void OnChildEnded(int status) override;

  // A fresh watch: the wait counts from now, or from the latest input if that is later.
  void Rearm();
  void StartSaver();
  void RecheckDesktop();

  IdleWatcherParts parts_;
  uint32_t wait_ms_;
  std::ostream& errors_;
  InhibitBook book_;
  State state_ = State::kWaiting;
  std::unique_ptr<IdleWatch> watch_;
  std::unique_ptr<Child> saver_;
  std::optional<int32_t> recheck_at_;
  bool stopped_ = false;
  int status_ = 0;
};

}  // namespace quorvels
