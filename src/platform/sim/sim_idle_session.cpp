/*
 * Plays user input, idle timeouts and child processes as tasks on the event loop. The session
 * keeps only weak references to watches and a bare pointer to the running child, so the objects
 * handed out by Watch and Start decide by their lifetime how long each lasts. Each input restarts
 * the count of every live watch, reports resumption where idle was reported, then ends the running
 * child. The session must outlive its children and its scheduled tasks, which hold its address.
 */
#include "platform/sim/sim_idle_session.h"

#include <algorithm>

#include "base/numbers.h"

namespace quorvels::sim {

struct SimIdleSession::WatchState {
  uint32_t timeout_ms;
  IdleListener& listener;
  int32_t counts_from;  // the later of the arming and the latest input
  bool idle = false;
  uint64_t generation = 0;  // a scheduled check of an older count does nothing
};

struct SimIdleSession::ChildState {
  SimIdleSession& session;
  std::size_t index;
  ChildListener& listener;
};

namespace {

class SimWatch : public IdleWatch {
 public:
  explicit SimWatch(std::shared_ptr<SimIdleSession::WatchState> state) : state_(std::move(state)) {}

 private:
  std::shared_ptr<SimIdleSession::WatchState> state_;  // the session keeps only a weak one
};

class SimChild : public Child {
 public:
  SimChild(SimIdleSession::ChildState state, SimIdleSession::ChildState*& running)
      : state_(state), running_(running) {
    running_ = &state_;
  }
  ~SimChild() override {
    // Once input has ended this child, running_ no longer points here, so the end already recorded
    // is kept.
    if (running_ != &state_) return;
    running_ = nullptr;
    state_.session.EndedByOwner(state_.index);
  }

  SimIdleSession::ChildState state_;

 private:
  SimIdleSession::ChildState*& running_;
};

}  // namespace

SimIdleSession::SimIdleSession(SimEventLoop& events, SimClock& clock)
    : events_(events), clock_(clock), last_input_(clock.TickCount()) {}

SimIdleSession::~SimIdleSession() = default;

void SimIdleSession::Schedule(const std::shared_ptr<WatchState>& watch) {
  const uint64_t generation = ++watch->generation;
  std::weak_ptr<WatchState> weak = watch;
  // Armed at 1000 with 500 ms, the check is due at 1500; input at 1200 schedules another for 1700,
  // and the one at 1500 then finds a newer generation and does nothing.
  events_.At(TickAdd(watch->counts_from, static_cast<int32_t>(watch->timeout_ms)),
             [this, weak, generation] {
               if (const auto locked = weak.lock()) Check(locked, generation);
             });
}

void SimIdleSession::Check(const std::shared_ptr<WatchState>& watch, uint64_t generation) {
  if (watch->generation != generation || watch->idle) return;
  watch->idle = true;
  watch->listener.OnIdle();
}

std::unique_ptr<IdleWatch> SimIdleSession::Watch(uint32_t timeout_ms, IdleListener& listener) {
  ++watches_armed_;
  const int32_t now = clock_.TickCount();
  auto state = std::make_shared<WatchState>(
      WatchState{timeout_ms, listener, TickDiff(last_input_, now) > 0 ? last_input_ : now});
  // Dropped watches leave the list only here, when the next one is armed; until then InputAt skips
  // them.
  std::erase_if(watches_, [](const auto& weak) { return weak.expired(); });
  watches_.push_back(state);
  Schedule(state);
  return std::make_unique<SimWatch>(state);
}

void SimIdleSession::InputAt(int32_t tick) {
  events_.At(tick, [this, tick] {
    // The scheduled tick counts, not the clock: input for 1200 that is pumped at 1250 still
    // restarts the count at 1200.
    last_input_ = tick;
    // Copies: a listener may arm or drop watches.
    std::vector<std::shared_ptr<WatchState>> live;
    for (const auto& weak : watches_) {
      if (auto locked = weak.lock()) live.push_back(std::move(locked));
    }
    for (const auto& watch : live) {
      const bool was_idle = watch->idle;
      watch->idle = false;
      watch->counts_from = tick;
      Schedule(watch);
      if (was_idle) watch->listener.OnResumed();
    }
    if (running_ != nullptr) {
      ChildState& child = *running_;
      // Cleared before the listener runs, because it may destroy the child, whose destructor must
      // then record nothing, or start a new one, which sets running_ again.
      running_ = nullptr;
      children_.at(child.index).ended = tick;
      children_.at(child.index).ended_by_input = true;
      child.listener.OnChildEnded(0);
    }
  });
}

void SimIdleSession::FailStartsAt(int32_t tick, bool fail) {
  events_.At(tick, [this, fail] { fail_starts_ = fail; });
}

void SimIdleSession::DesktopInhibitAt(int32_t tick, bool inhibited) {
  events_.At(tick, [this, inhibited] { desktop_inhibited_ = inhibited; });
}

std::unique_ptr<Child> SimIdleSession::Start(const std::vector<std::string>& arguments,
                                             ChildListener& listener, std::string& error) {
  if (fail_starts_) {
    error = "no such program";
    return nullptr;
  }
  // Recorded first so that the child's index exists; an index stays valid when children_ grows,
  // where a pointer to the element might not.
  children_.push_back(Run{clock_.TickCount(), arguments});
  auto child =
      std::make_unique<SimChild>(ChildState{*this, children_.size() - 1, listener}, running_);
  return child;
}

void SimIdleSession::EndedByOwner(std::size_t index) {
  children_.at(index).ended = clock_.TickCount();
}

bool SimIdleSession::IdleInhibited() {
  ++desktop_queries_;
  return desktop_inhibited_;
}

}  // namespace quorvels::sim
