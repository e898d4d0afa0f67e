/*
 * Watches a signal descriptor from the Qt event loop and calls the owner's callback when draining
 * it returns true.
 */
#include "platform/qt/termination_signals.h"

namespace quorvels::qt {

TerminationSignals::TerminationSignals(std::function<void()> on_signal)
    : on_signal_(std::move(on_signal)) {
  // Without a descriptor there is no notifier, so the callback never runs.
  if (signals_.Fd() < 0) return;
  notifier_ = std::make_unique<QSocketNotifier>(signals_.Fd(), QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Drain(); });
}

TerminationSignals::~TerminationSignals() = default;

void TerminationSignals::Drain() {
  if (signals_.Drain() && on_signal_) on_signal_();
}

}  // namespace quorvels::qt
