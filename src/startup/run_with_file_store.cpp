// The POSIX program's store: the per-user file store. Kept apart from program.cpp so the
// Windows build, which has no file store, compiles the rest.
#include <memory>

#include "startup/program.h"
#include "store/file_store.h"
#include "store/store_root.h"

namespace quorvels {

int RunProgram(int argc, const char* const* argv, Platform& platform, std::ostream& out,
               std::ostream& err) {
  return RunProgram(
      argc, argv, platform, [] { return std::make_unique<FileStore>(DefaultStoreRoot()); }, out,
      err);
}

}  // namespace quorvels
