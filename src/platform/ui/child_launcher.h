#pragma once
// Programs started as child processes, for the idle watcher's saver: the watcher hears when one
// ends, and ending the watcher ends its child.
#include <memory>
#include <string>
#include <vector>

namespace quorvels {

class ChildListener {
 public:
  virtual ~ChildListener() = default;
  // The child has ended; `status` is its exit status, or 128 and above where a signal killed it.
  virtual void OnChildEnded(int status) = 0;
};

// A running child. Destroying it asks the child to end (SIGTERM) and waits for it, so that no
// saver outlives its watcher; OnChildEnded is not called then.
class Child {
 public:
  virtual ~Child() = default;
};

// Calls arrive through the backend's EventLoop, on the one thread.
class ChildLauncher {
 public:
  virtual ~ChildLauncher() = default;
  // Starts this program with `arguments`; null, with the reason in `error`, when it cannot
  // start. `listener` outlives the child.
  virtual std::unique_ptr<Child> Start(const std::vector<std::string>& arguments,
                                       ChildListener& listener, std::string& error) = 0;
};

}  // namespace quorvels
