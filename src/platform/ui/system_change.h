#pragma once
// One change the program made to the system (the screen saver switched off, the cursor hidden,
// another program's window disabled), undone exactly once: by Undo() on the way out the
// program planned, or else when the owner is destroyed, on any other way out (an error, a
// window destroyed without its unload).
#include <functional>

namespace quorvels {

class SystemChange {
 public:
  SystemChange() = default;
  // Makes the change at once and keeps its undoing.
  SystemChange(const std::function<void()>& make, std::function<void()> undo);
  // Undoes what is still pending. An error of the undoing is dropped: this runs on ways out
  // that already carry one.
  ~SystemChange();
  SystemChange(const SystemChange&) = delete;
  SystemChange& operator=(const SystemChange&) = delete;
  // Undoes the change held before taking the new one.
  SystemChange(SystemChange&& other) noexcept;
  SystemChange& operator=(SystemChange&& other) noexcept;

  void Undo();
  // For a change the owner has undone in its own way: forgets it.
  void Forget() { undo_ = nullptr; }
  bool Pending() const { return static_cast<bool>(undo_); }

 private:
  void UndoQuietly() noexcept;

  std::function<void()> undo_;
};

}  // namespace quorvels
