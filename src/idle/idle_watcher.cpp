#include "idle/idle_watcher.h"

#include <string>
#include <vector>

#include "base/numbers.h"

namespace quorvels {

IdleWatcher::IdleWatcher(const IdleWatcherParts& parts, uint32_t wait_ms, std::ostream& errors)
    : parts_(parts),
      wait_ms_(wait_ms),
      errors_(errors),
      book_(
          [this] {
            // The last inhibit ended while it held the saver off: the wait starts now.
            if (state_ == State::kHeldOff && !recheck_at_) Rearm();
          },
          [this] {
            if (state_ != State::kSaverRunning) Rearm();
          }) {}

IdleWatcher::~IdleWatcher() {
  // The saver first: its end must not reach a half-destroyed watcher.
  saver_.reset();
  watch_.reset();
}

int IdleWatcher::Run() {
  stopped_ = false;
  Rearm();
  while (!stopped_) {
    if (recheck_at_) {
      const int32_t at = *recheck_at_;
      parts_.events.WaitUntil(at);
      if (!stopped_ && recheck_at_ == at && TickDiff(parts_.clock.TickCount(), at) >= 0) {
        RecheckDesktop();
      }
    } else {
      parts_.events.WaitForEvents();
    }
  }
  saver_.reset();
  watch_.reset();
  return status_;
}

void IdleWatcher::Stop(int status) {
  if (stopped_) return;
  stopped_ = true;
  status_ = status;
}

void IdleWatcher::Rearm() {
  watch_.reset();
  recheck_at_.reset();
  state_ = State::kWaiting;
  watch_ = parts_.monitor.Watch(wait_ms_, *this);
}

void IdleWatcher::OnIdle() {
  if (state_ != State::kWaiting || stopped_) return;
  if (book_.Held()) {
    // The watch stays armed: input, or the end of the inhibit, starts the wait again.
    state_ = State::kHeldOff;
    return;
  }
  if (parts_.desktop != nullptr && parts_.desktop->IdleInhibited()) {
    state_ = State::kHeldOff;
    recheck_at_ = TickAdd(parts_.clock.TickCount(), kDesktopRecheckMs);
    return;
  }
  StartSaver();
}

void IdleWatcher::OnResumed() {
  if (state_ == State::kHeldOff) Rearm();
}

void IdleWatcher::StartSaver() {
  // No watch while the saver runs: input ends the saver, and its end starts the next wait.
  watch_.reset();
  std::string error;
  saver_ = parts_.launcher.Start({"/s"}, *this, error);
  if (!saver_) {
    errors_ << "quorvels: cannot start the saver: " << error << std::endl;
    Rearm();
    return;
  }
  state_ = State::kSaverRunning;
}

void IdleWatcher::OnChildEnded(int /*status*/) {
  if (state_ != State::kSaverRunning) return;
  saver_.reset();
  Rearm();
}

void IdleWatcher::RecheckDesktop() {
  if (parts_.desktop == nullptr || !parts_.desktop->IdleInhibited()) {
    Rearm();
    return;
  }
  recheck_at_ = TickAdd(parts_.clock.TickCount(), kDesktopRecheckMs);
}

}  // namespace quorvels
