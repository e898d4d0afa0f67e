/*
 * Holds one pending exception in a static slot, filled by RunGuarded and emptied by
 * RethrowKeptError.
 */
#include "platform/ui/handler_guard.h"

#include <exception>
#include <utility>

namespace quorvels {
namespace {

std::exception_ptr& KeptError() {
  static std::exception_ptr kept;  // one thread: the user-interface thread
  return kept;
}

}  // namespace

void RunGuarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (...) {
    if (!KeptError()) KeptError() = std::current_exception();
  }
}

void RethrowKeptError() {
  // The slot is emptied before the throw, so a later error can be kept.
  if (std::exception_ptr kept = std::exchange(KeptError(), nullptr)) std::rethrow_exception(kept);
}

}  // namespace quorvels
