#include "app/interrupt_cleanup.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <tuple>

namespace quorvels {
namespace {

constexpr std::array kInterruptSignals = {SIGTERM, SIGINT, SIGHUP};

// The handler reads the name through a lock-free atomic; the string behind it is not changed
// while it is published.
std::atomic<const char*> g_temp_path{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free);

extern "C" void RemoveTempAndEnd(int signal_number) {
  if (const char* path = g_temp_path.load()) unlink(path);
  // The default action ends us by this signal once the handler returns, as the parent expects
  // of a killed child.
  std::signal(signal_number, SIG_DFL);
  raise(signal_number);
}

sigset_t InterruptSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int s : kInterruptSignals) sigaddset(&set, s);
  return set;
}

}  // namespace

InterruptCleanup::InterruptCleanup() {
  static_assert(kInterruptSignals.size() == std::tuple_size_v<decltype(previous_actions_)>);
  for (std::size_t i = 0; i < kInterruptSignals.size(); ++i) {
    sigaction(kInterruptSignals[i], nullptr, &previous_actions_[i]);
    if (previous_actions_[i].sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = RemoveTempAndEnd;
    sigemptyset(&action.sa_mask);
    sigaction(kInterruptSignals[i], &action, nullptr);
  }
  const sigset_t set = InterruptSet();
  pthread_sigmask(SIG_UNBLOCK, &set, &previous_mask_);
}

InterruptCleanup::~InterruptCleanup() {
  g_temp_path.store(nullptr);
  for (std::size_t i = 0; i < kInterruptSignals.size(); ++i) {
    sigaction(kInterruptSignals[i], &previous_actions_[i], nullptr);
  }
  pthread_sigmask(SIG_SETMASK, &previous_mask_, nullptr);
}

void InterruptCleanup::Creating() {
  const sigset_t set = InterruptSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void InterruptCleanup::Created(const std::string& path) {
  g_temp_path.store(nullptr);
  temp_path_ = path;
  if (!temp_path_.empty()) g_temp_path.store(temp_path_.c_str());
  // A signal that came in meanwhile is taken now, with the file known.
  const sigset_t set = InterruptSet();
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

void InterruptCleanup::Gone() { g_temp_path.store(nullptr); }

}  // namespace quorvels
