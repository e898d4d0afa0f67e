#pragma once
// A routine of a library that may be missing, looked up by name when it is first called and
// never at start-up; the answer (found or missing) is kept for the process.
#include <string>

#include "platform/win32/win_handles.h"

namespace quorvels::win32 {

class BoundRoutine {
 public:
  BoundRoutine(std::wstring library, std::string name)
      : library_(std::move(library)), name_(std::move(name)) {}

  // The routine's address as the given function type, or null when the library or the export
  // is missing.
  template <typename Function>
  Function Get() {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(Resolve()));
  }

 private:
  FARPROC Resolve();

  std::wstring library_;
  std::string name_;
  bool tried_ = false;
  OwnedModule module_;
  FARPROC routine_ = nullptr;
};

}  // namespace quorvels::win32
