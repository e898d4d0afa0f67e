#include "platform/win32/dispatch_scope.h"

#include <utility>
#include <vector>

namespace quorvels::win32 {
namespace {

// One thread: the user-interface thread.
int& Depth() {
  static int depth = 0;
  return depth;
}

std::vector<std::shared_ptr<void>>& Retired() {
  static std::vector<std::shared_ptr<void>> retired;
  return retired;
}

}  // namespace

DispatchScope::DispatchScope() { ++Depth(); }

DispatchScope::~DispatchScope() {
  if (--Depth() > 0) return;
  // Freeing may run destructors that retire more; those go in the same round.
  while (!Retired().empty()) {
    std::vector<std::shared_ptr<void>> batch = std::move(Retired());
    Retired().clear();
  }
}

bool DispatchScope::Active() { return Depth() > 0; }

void DispatchScope::Retire(std::shared_ptr<void> object) {
  if (Active()) Retired().push_back(std::move(object));
}

}  // namespace quorvels::win32
