#include "platform/win32/bound_routine.h"

namespace quorvels::win32 {

FARPROC BoundRoutine::Resolve() {
  if (tried_) return routine_;
  tried_ = true;
  // No "cannot find" box of the system's: a missing library is an answer here.
  const UINT previous_mode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  module_.Reset(LoadLibraryW(library_.c_str()));
  SetErrorMode(previous_mode);
  if (module_) routine_ = GetProcAddress(module_.get(), name_.c_str());
  return routine_;
}

}  // namespace quorvels::win32
