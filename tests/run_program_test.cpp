// The whole program on a backend's platform and store, as every main() starts it.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "platform/sim/sim_platform.h"
#include "platform/store/memory_store.h"
#include "startup/program.h"

namespace quorvels {
namespace {

class RunProgramTest : public ::testing::Test {
 protected:
  StoreMaker CountingMaker() {
    return [this] {
      ++stores_made_;
      return std::make_unique<MemoryStore>();
    };
  }

  sim::SimPlatform sim_;
  int stores_made_ = 0;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(RunProgramTest, InformationSwitchesNeedNoStore) {
  EXPECT_EQ(RunProgram("--version", sim_.platform, CountingMaker(), out_, err_), 0);
  EXPECT_NE(out_.str().find("File name: Quorvels.scr"), std::string::npos) << out_.str();
  EXPECT_EQ(stores_made_, 0);
  EXPECT_EQ(err_.str(), "");
}

TEST_F(RunProgramTest, AnUnknownSwitchEndsQuietlyAfterMakingTheStore) {
  const char* const argv[] = {"Quorvels.scr", "/x"};
  EXPECT_EQ(RunProgram(2, argv, sim_.platform, CountingMaker(), out_, err_), 0);
  EXPECT_EQ(stores_made_, 1);
  EXPECT_EQ(out_.str() + err_.str(), "");
}

// A store that cannot be opened (a registry key the user may not read) is the program's one
// error line, not a crash.
TEST_F(RunProgramTest, AStoreThatCannotBeMadeStopsTheProgramWithOneLine) {
  const StoreMaker failing = []() -> std::unique_ptr<SettingsStore> {
    throw StoreError("HKEY_CURRENT_USER\\Software\\x: cannot open: Access denied");
  };
  EXPECT_EQ(RunProgram("/s", sim_.platform, failing, out_, err_), 1);
  EXPECT_EQ(err_.str(), "quorvels: HKEY_CURRENT_USER\\Software\\x: cannot open: Access denied\n");
  EXPECT_EQ(out_.str(), "");
}

}  // namespace
}  // namespace quorvels
