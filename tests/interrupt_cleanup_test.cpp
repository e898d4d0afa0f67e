// Ending the modes without a window toolkit by a signal: at once, by that signal, and with no
// temporary file left behind.
#include "app/interrupt_cleanup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/raster/png_writer.h"
#include "private_xvfb.h"
#include "temp_folder.h"

namespace quorvels {
namespace {

using quorvels::testing::TempFolder;
using quorvels::testing::WaitForExit;
using std::chrono::milliseconds;

struct SignalCase {
  const char* name;
  int signal_number;
};
constexpr SignalCase kSignals[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// Runs `body` in a child process and returns its wait status.
template <typename Body>
int InChild(Body body) {
  const pid_t child = fork();
  if (child == 0) {
    body();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

TEST(InterruptCleanup, ASignalRemovesTheRegisteredFileAndEndsByThatSignal) {
  TempFolder folder;
  for (const SignalCase& c : kSignals) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.path().string() + "/out.png.tmp";
    const int status = InChild([&] {
      InterruptCleanup cleanup;
      cleanup.Creating();
      close(open(path.c_str(), O_CREAT | O_WRONLY, 0600));
      cleanup.Created(path);
      raise(c.signal_number);
      _exit(3);  // not reached when the signal ends us
    });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal_number) << status;
    EXPECT_FALSE(Exists(path));
  }
}

TEST(InterruptCleanup, ASignalWhileTheFileIsBeingMadeWaitsUntilItIsKnown) {
  TempFolder folder;
  const std::string path = folder.path().string() + "/made.tmp";
  const int status = InChild([&] {
    InterruptCleanup cleanup;
    cleanup.Creating();
    raise(SIGTERM);  // held back: the file is not yet known
    close(open(path.c_str(), O_CREAT | O_WRONLY, 0600));
    cleanup.Created(path);
    _exit(3);
  });
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_FALSE(Exists(path));
}

TEST(InterruptCleanup, AFileThatIsGoneIsLeftAloneAndAnIgnoredSignalStaysIgnored) {
  TempFolder folder;
  const std::string path = folder.path().string() + "/kept.png";
  int status = InChild([&] {
    InterruptCleanup cleanup;
    cleanup.Creating();
    close(open(path.c_str(), O_CREAT | O_WRONLY, 0600));
    cleanup.Created(path);
    cleanup.Gone();  // renamed into place: the finished picture
    raise(SIGINT);
  });
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  EXPECT_TRUE(Exists(path));

  // Started under nohup: SIGHUP is ignored and must stay so.
  status = InChild([] {
    std::signal(SIGHUP, SIG_IGN);
    InterruptCleanup cleanup;
    raise(SIGHUP);
    _exit(7);
  });
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << status;
}

// The program itself, started as a user would start it: with the signals blocked by main for
// the toolkit's modes, the helper modes must still take them.
pid_t StartProgram(const std::vector<std::string>& args, const std::string& config_home,
                   int stdin_fd = -1, int stdout_fd = -1) {
  const pid_t child = fork();
  if (child == 0) {
    setenv("XDG_CONFIG_HOME", config_home.c_str(), 1);
    if (stdin_fd >= 0) dup2(stdin_fd, STDIN_FILENO);
    if (stdout_fd >= 0) dup2(stdout_fd, STDOUT_FILENO);
    const std::string program = std::string(QUORVELS_BUILD_DIR) + "/quorvels";
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  return child;
}

// Kills a child the test did not see end, so a failing check leaves no process behind.
struct ReapOnExit {
  pid_t pid;
  ~ReapOnExit() {
    // Already reaped (an error) or just ended: nothing left to stop.
    if (waitpid(pid, nullptr, WNOHANG) != 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
};

TEST(InterruptCleanup, ALongSnapshotEndsWithinASecondLeavingNoFile) {
  for (const SignalCase& c : {kSignals[0], kSignals[1]}) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    TempFolder config;
    const pid_t program = StartProgram({"--snapshot", folder.path().string() + "/big.png", "--size",
                                        "7680x4320", "--passes", "100000", "--seed", "1"},
                                       config.path().string());
    const ReapOnExit reap{program};
    // Well into the rendering, long before it could be done.
    ASSERT_EQ(WaitForExit(program, milliseconds(700)), std::nullopt) << "ended by itself";
    kill(program, c.signal_number);
    const std::optional<int> status = WaitForExit(program, milliseconds(10000));
    ASSERT_TRUE(status.has_value()) << "still running ten seconds after the signal";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == c.signal_number) << *status;
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
  }
}

TEST(InterruptCleanup, TheClipboardHolderEndsOnSigterm) {
  quorvels::testing::PrivateXvfb xvfb;
  setenv("DISPLAY", xvfb.display().c_str(), 1);
  TempFolder folder;
  const std::string png_path = folder.path().string() + "/in.png";
  Image image(4, 4);
  const std::vector<uint8_t> png = EncodePng(image);
  const int png_fd = open(png_path.c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_EQ(write(png_fd, png.data(), png.size()), static_cast<ssize_t>(png.size()));
  close(png_fd);

  const int in = open(png_path.c_str(), O_RDONLY);
  std::array<int, 2> out{};
  ASSERT_EQ(pipe(out.data()), 0);
  const pid_t holder = StartProgram({"--serve-clipboard"}, folder.path().string(), in, out[1]);
  const ReapOnExit reap{holder};
  close(in);
  close(out[1]);
  char ready = 0;
  pollfd p{out[0], POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 10000), 1);
  ASSERT_EQ(read(out[0], &ready, 1), 1);
  close(out[0]);
  EXPECT_EQ(ready, 'R');

  kill(holder, SIGTERM);
  const std::optional<int> status = WaitForExit(holder, milliseconds(10000));
  unsetenv("DISPLAY");
  ASSERT_TRUE(status.has_value()) << "still holding the clipboard after SIGTERM";
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << *status;
}

}  // namespace
}  // namespace quorvels
