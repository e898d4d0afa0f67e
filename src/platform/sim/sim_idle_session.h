#pragma once
// A scripted session for the idle watcher: input at chosen ticks, an idle monitor that reads
// it, children that end at the next input (as the saver ends on input), and a desktop whose
// inhibit a test switches. Everything runs on the SimEventLoop's virtual clock.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_event_loop.h"
#include "platform/ui/child_launcher.h"
#include "platform/ui/desktop_inhibit.h"
#include "platform/ui/idle_monitor.h"

namespace quorvels::sim {

class SimIdleSession : public IdleMonitor, public ChildLauncher, public DesktopInhibit {
 public:
  SimIdleSession(SimEventLoop& events, SimClock& clock);
  ~SimIdleSession() override;

  // Input at `tick`: watches that reported idle resume, and a running child ends.
  void InputAt(int32_t tick);
  // From `tick` on, Start fails (or works again).
  void FailStartsAt(int32_t tick, bool fail);
  // From `tick` on, the desktop answers that idle is inhibited (or not).
  void DesktopInhibitAt(int32_t tick, bool inhibited);

  // IdleMonitor
  std::unique_ptr<IdleWatch> Watch(uint32_t timeout_ms, IdleListener& listener) override;
  const char* Source() const override { return "sim"; }
  // ChildLauncher
  std::unique_ptr<Child> Start(const std::vector<std::string>& arguments, ChildListener& listener,
                               std::string& error) override;
  // DesktopInhibit
  bool IdleInhibited() override;

  struct Run {
    int32_t started;
    std::vector<std::string> arguments;
    int32_t ended = 0;
    bool ended_by_input = false;  // else ended by its owner
  };
  const std::vector<Run>& children() const { return children_; }
  bool ChildRunning() const { return running_ != nullptr; }
  int DesktopQueries() const { return desktop_queries_; }
  int WatchesArmed() const { return watches_armed_; }

  struct WatchState;
  struct ChildState;
  // For the child objects: their owner ended them.
  void EndedByOwner(std::size_t index);

 private:
  void Check(const std::shared_ptr<WatchState>& watch, uint64_t generation);
  void Schedule(const std::shared_ptr<WatchState>& watch);

  SimEventLoop& events_;
  SimClock& clock_;
  int32_t last_input_;
  std::vector<std::weak_ptr<WatchState>> watches_;
  std::vector<Run> children_;
  ChildState* running_ = nullptr;
  bool fail_starts_ = false;
  bool desktop_inhibited_ = false;
  int desktop_queries_ = 0;
  int watches_armed_ = 0;
};

}  // namespace quorvels::sim
