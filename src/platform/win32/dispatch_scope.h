#pragma once
// A window procedure of ours on the stack. A handler it runs may destroy the very window (and
// the controls' objects) whose message is being handled; what goes meanwhile is retired and
// freed only when the outermost procedure returns, so no frame below is left with a freed
// object.
#include <memory>

namespace quorvels::win32 {

class DispatchScope {
 public:
  DispatchScope();
  ~DispatchScope();
  DispatchScope(const DispatchScope&) = delete;
  DispatchScope& operator=(const DispatchScope&) = delete;

  static bool Active();
  // Keeps the object until the outermost scope ends (frees it at once outside any scope).
  static void Retire(std::shared_ptr<void> object);
};

}  // namespace quorvels::win32
