#pragma once
// Children started through the toolkit's QProcess, whose end arrives as an event of the one
// thread. The child's output goes where ours goes.
#include <string>

#include "platform/ui/child_launcher.h"

namespace quorvels::qt {

class QtChildLauncher : public ChildLauncher {
 public:
  // `program`: the file to run, an absolute path.
  explicit QtChildLauncher(std::string program) : program_(std::move(program)) {}

  std::unique_ptr<Child> Start(const std::vector<std::string>& arguments, ChildListener& listener,
                               std::string& error) override;

 private:
  std::string program_;
};

// This process's own program file, so that a child runs the same build; empty when it cannot be
// read.
std::string OwnProgramFile();

}  // namespace quorvels::qt
