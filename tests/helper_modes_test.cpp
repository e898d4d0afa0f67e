/*
 * Checks how RunHelperMode sorts command lines: it returns nullopt unless the first argument is
 * exactly one of its own switches, and status 2 when the switch is its own but the arguments after
 * it are wrong. Both tests go through RunArgs, which builds the argc and argv that a real main
 * would receive.
 */
#include "app/helper_modes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvels {
namespace {

std::optional<int> RunArgs(std::vector<std::string> args) {
  args.insert(args.begin(), "quorvels");
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  // These pointers lead into the strings of args, so args must not change between here and the
  // call.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The count takes in the program name but not the closing null: {"--snapshot"} gives argc 2,
  // with argv[2] null.
  return RunHelperMode(static_cast<int>(args.size()), argv.data());
}

TEST(RunHelperMode, OnlyItsOwnSwitchesInTheFirstPlace) {
  const std::vector<std::vector<std::string>> others = {{},
                                                        {"/s"},
                                                        {"/c"},
                                                        {"/p", "123"},
                                                        {"--snapshotx", "a.png"},
                                                        {"-snapshot", "a.png"},
                                                        {"/s", "--snapshot", "a.png"},
                                                        {"--help"},
                                                        {"--SNAPSHOT", "a.png"}};
  for (const auto& args : others) {
    EXPECT_EQ(RunArgs(args), std::nullopt) << (args.empty() ? "(none)" : args.front());
  }
}

TEST(RunHelperMode, BadArgumentsOfItsModesEndWithStatusTwo) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunArgs({"--snapshot"}), 2);
  EXPECT_EQ(RunArgs({"--snapshot", "a.png", "--passes", "0"}), 2);
  EXPECT_EQ(RunArgs({"--serve-clipboard", "extra"}), 2);
  const std::string err = ::testing::internal::GetCapturedStderr();
  // All three calls write into one capture, so each message is searched for rather than compared
  // whole.
  EXPECT_NE(err.find("quorvels: --snapshot needs a file name"), std::string::npos) << err;
  EXPECT_NE(err.find("quorvels: --passes"), std::string::npos) << err;
  EXPECT_NE(err.find("quorvels: --serve-clipboard takes no arguments"), std::string::npos) << err;
}

}  // namespace
}  // namespace quorvels
