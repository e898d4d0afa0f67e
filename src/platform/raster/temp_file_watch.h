#pragma once
// Told about the temporary file a writer makes beside its target, so that whoever may end the
// process abruptly can remove it first and leave nothing half-written behind.
#include <string>

namespace quorvels {

class TempFileWatch {
 public:
  virtual ~TempFileWatch() = default;
  // The file is about to be made; until Created, whoever ends the process must wait.
  virtual void Creating() = 0;
  // The file exists under this name; empty when making it failed.
  virtual void Created(const std::string& path) = 0;
  // The file was renamed into place or removed.
  virtual void Gone() = 0;
};

}  // namespace quorvels
