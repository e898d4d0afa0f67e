#pragma once
// The session's idle time, as the display server or the desktop knows it: the idle watcher
// arms a watch and is told when the session goes idle and when input comes back. Where the
// server applies inhibitors of its own (a Wayland idle inhibitor), an inhibited session never
// reports idle.
#include <cstdint>
#include <memory>

namespace quorvels {

class IdleListener {
 public:
  virtual ~IdleListener() = default;
  // The session has had no input for the watch's time.
  virtual void OnIdle() = 0;
  // Input arrived after OnIdle.
  virtual void OnResumed() = 0;
};

// One armed watch; destroying it disarms it.
class IdleWatch {
 public:
  virtual ~IdleWatch() = default;
};

// Calls arrive through the backend's EventLoop, on the one thread.
class IdleMonitor {
 public:
  virtual ~IdleMonitor() = default;
  // Arms a watch of `timeout_ms` without input; `listener` outlives the watch.
  virtual std::unique_ptr<IdleWatch> Watch(uint32_t timeout_ms, IdleListener& listener) = 0;
  // Where the idle time comes from, for the watcher's messages ("ext_idle_notifier_v1").
  virtual const char* Source() const = 0;
};

}  // namespace quorvels
