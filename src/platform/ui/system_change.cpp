#include "platform/ui/system_change.h"

#include <utility>

namespace quorvels {

SystemChange::SystemChange(const std::function<void()>& make, std::function<void()> undo) {
  make();
  undo_ = std::move(undo);
}

SystemChange::~SystemChange() { UndoQuietly(); }

SystemChange::SystemChange(SystemChange&& other) noexcept : undo_(std::exchange(other.undo_, {})) {}

SystemChange& SystemChange::operator=(SystemChange&& other) noexcept {
  if (this != &other) {
    UndoQuietly();
    undo_ = std::exchange(other.undo_, {});
  }
  return *this;
}

void SystemChange::Undo() {
  // Taken first, so that an undoing that throws is not tried again.
  const std::function<void()> undo = std::exchange(undo_, {});
  if (undo) undo();
}

void SystemChange::UndoQuietly() noexcept {
  try {
    Undo();
  } catch (...) {  // NOLINT(bugprone-empty-catch): the way out already has its error
  }
}

}  // namespace quorvels
