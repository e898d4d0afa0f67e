/*
 * Has the event loop drain the termination descriptor, if it is valid, and runs the callback when
 * a drain returns true.
 */
#include "platform/wayland/termination_watch.h"

namespace quorvels::wayland {

TerminationWatch::TerminationWatch(WaylandEventLoop& events, std::function<void()> on_signal)
    : on_signal_(std::move(on_signal)) {
  if (signals_.Fd() >= 0) events.Watch(signals_.Fd(), [this] { Drain(); });
}

void TerminationWatch::Drain() {
  if (signals_.Drain() && on_signal_) on_signal_();
}

}  // namespace quorvels::wayland
