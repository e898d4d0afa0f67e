// Starting the background clipboard holder, with small scripts standing in for it.
#include "platform/qt/clipboard_server_launch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace quorvels {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class LaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "quorvels-launch-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dir_ = templ;
  }
  void TearDown() override {
    // The stand-ins that stay write their pid; they are detached, so we end them here.
    std::ifstream pids(dir_ / "pid");
    pid_t pid = 0;
    while (pids >> pid) kill(pid, SIGKILL);
    fs::remove_all(dir_);
  }

  // A stand-in for the server: a shell script run with the server's arguments.
  std::string Script(const std::string& body) {
    const fs::path path = dir_ / "server.sh";
    std::ofstream(path) << "#!/bin/sh\necho $$ >>'" << (dir_ / "pid").string() << "'\n" << body;
    fs::permissions(path, fs::perms::owner_all);
    return path.string();
  }

  std::string Out(const char* name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

TEST_F(LaunchTest, HandsOverThePictureAndReturnsOnceTheServerReports) {
  const std::vector<uint8_t> png(300000, 0x5A);  // more than a pipe holds at once
  const std::string script = Script("echo \"$1\" >'" + Out("args") + "'\ncat >'" + Out("data") +
                                    "'\n" + "read -r stat </proc/$$/stat; echo \"$stat\" >'" +
                                    Out("stat") + "'\n" + "ls -l /proc/$$/fd/ >'" + Out("fds") +
                                    "'\npwd >'" + Out("cwd") + "'\n" + "printf R\nexec sleep 30\n");
  // A file of ours left open without close-on-exec must not reach the server.
  const int marker = open(Out("pid").c_str(), O_RDONLY | O_CREAT, 0600);
  ASSERT_GE(marker, 0);
  std::string error;
  const bool ok = LaunchClipboardServer(png, milliseconds(20000), &error, script);
  close(marker);
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(ReadFile(Out("args")), "--serve-clipboard\n");
  EXPECT_EQ(ReadFile(Out("data")), std::string(png.begin(), png.end()));

  // Fields 4 to 6 of /proc/PID/stat: parent, process group, session.
  std::istringstream stat(ReadFile(Out("stat")));
  std::string pid, comm, state, parent, group, session;
  stat >> pid >> comm >> state >> parent >> group >> session;
  EXPECT_NE(std::stol(parent), static_cast<long>(getpid())) << "not our child";
  EXPECT_NE(std::stol(session), static_cast<long>(getsid(0))) << "in a session of its own";
  EXPECT_NE(std::stol(group), static_cast<long>(getpgrp())) << "out of our process group";

  EXPECT_EQ(ReadFile(Out("cwd")), "/\n") << "keeps no folder of ours busy";
  const std::string fds = ReadFile(Out("fds"));
  EXPECT_EQ(fds.find(Out("pid")), std::string::npos) << fds;
}

TEST_F(LaunchTest, FailsWithoutWaitingWhenTheServerEndsEarly) {
  struct Case {
    const char* name;
    std::string body;
    std::size_t bytes;
  } cases[] = {
      {"reads, then fails", "cat >/dev/null\nexit 1\n", 1000},
      {"ends without reading a large picture", "exit 1\n", 4 << 20},
      {"missing executable", "", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = c.body.empty() ? Out("none") : Script(c.body);
    std::string error;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(
        LaunchClipboardServer(std::vector<uint8_t>(c.bytes, 1), milliseconds(20000), &error, path));
    EXPECT_FALSE(error.empty());
    // Far below the timeout: the end of the server is noticed, not waited out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(10000));
  }
}

TEST_F(LaunchTest, GivesUpAfterTheTimeoutOnASilentServer) {
  struct Case {
    const char* name;
    std::string body;
    std::size_t bytes;
  } cases[] = {
      {"reads but never reports", "cat >/dev/null\nexec sleep 30\n", 1000},
      {"never reads", "exec sleep 30\n", 4 << 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(LaunchClipboardServer(std::vector<uint8_t>(c.bytes, 1), milliseconds(300), &error,
                                       Script(c.body)));
    EXPECT_NE(error.find("timed out"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace quorvels
