// The Wayland clipboard's holder is a program of its own (wl-copy), started detached with the
// picture on its standard input; here with stand-ins that show what it was given.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/wayland/clipboard_holder.h"
#include "temp_folder.h"

namespace quorvels::wayland {
namespace {

void MakeFile(const std::filesystem::path& path, mode_t mode) {
  std::ofstream(path) << "#!/bin/true\n";
  chmod(path.c_str(), mode);
}

TEST(ClipboardHolder, TheHolderIsTheFirstRunnableOneOnThePath) {
  testing::TempFolder folder;
  const auto a = folder.path() / "a";
  const auto b = folder.path() / "b";
  std::filesystem::create_directories(a);
  std::filesystem::create_directories(b);
  std::filesystem::create_directories(a / "wl-copy-dir");
  MakeFile(a / "wl-copy", 0644);  // not runnable
  MakeFile(b / "wl-copy", 0755);
  const std::string path = "::" + a.string() + ":" + b.string();
  EXPECT_EQ(FindOnPath("wl-copy", path.c_str()), (b / "wl-copy").string());
  EXPECT_EQ(FindOnPath("wl-copy-dir", path.c_str()), "") << "a folder is no program";
  EXPECT_EQ(FindOnPath("missing", path.c_str()), "");
}

TEST(ClipboardHolder, TheHolderGetsTheBytesAndIsNoChildOfOurs) {
  testing::TempFolder folder;
  const auto out = folder.path() / "held";
  std::vector<uint8_t> bytes(300000);  // more than a socket buffer holds at once
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
  ASSERT_TRUE(ClipboardHolder::RunDetached("/usr/bin/tee", {"tee", out.string()}, bytes));
  // Not ours to wait for: it outlives us as a holder does.
  errno = 0;
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
  std::vector<uint8_t> got;
  for (int i = 0; i < 1000 && got.size() < bytes.size(); ++i) {  // up to 20 s
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(out, std::ios::binary);
    got.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  EXPECT_EQ(got, bytes);
}

}  // namespace
}  // namespace quorvels::wayland
