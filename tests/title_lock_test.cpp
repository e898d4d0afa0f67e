// Windows of other processes found by title through their locks: what the Wayland backend's
// instance rule stands on. flock locks belong to an open file, so a second open in this same
// process sees a held lock as another process would.
#include "platform/posix/title_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "temp_folder.h"

namespace quorvels::posix {
namespace {

TEST(TitleLock, TitlesTheLookUpTakesAsOneShareAFile) {
  const std::filesystem::path folder = "/run/user/1000";
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"quorvels Screen Saver", "QUORVELS SCREEN SAVER", true},
      {"quorvels Screen Saver", "quorvels Configure", false},
      // A title cannot reach outside the folder.
      {"../../etc/passwd", "------etc-passwd", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TitleLockPath(folder, c.a) == TitleLockPath(folder, c.b), c.same)
        << c.a << " / " << c.b;
    EXPECT_EQ(TitleLockPath(folder, c.a).parent_path(), folder) << c.a;
  }
}

TEST(TitleLock, AHeldTitleIsFoundUntilItsWindowGoes) {
  testing::TempFolder folder;
  EXPECT_FALSE(TitleHeldElsewhere(folder.path(), "quorvels Screen Saver")) << "never made";
  {
    TitleLock lock(folder.path(), "quorvels Screen Saver");
    ASSERT_TRUE(lock.held());
    EXPECT_TRUE(TitleHeldElsewhere(folder.path(), "Quorvels screen saver"));
    EXPECT_FALSE(TitleHeldElsewhere(folder.path(), "quorvels Configure"));
    // A second window of the title, as a second saver would make it, holds nothing.
    TitleLock second(folder.path(), "quorvels Screen Saver");
    EXPECT_FALSE(second.held());
    // Moved, the lock stays held.
    TitleLock moved = std::move(lock);
    EXPECT_TRUE(moved.held());
    EXPECT_TRUE(TitleHeldElsewhere(folder.path(), "quorvels Screen Saver"));
  }
  EXPECT_FALSE(TitleHeldElsewhere(folder.path(), "quorvels Screen Saver")) << "released";
  EXPECT_TRUE(TitleLock(folder.path(), "quorvels Screen Saver").held()) << "free again";
}

TEST(TitleLock, AProcessThatEndsWithoutCleanUpLeavesNoLock) {
  testing::TempFolder folder;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TitleLock lock(folder.path(), "quorvels Screen Saver");
    const char held = lock.held() ? 'y' : 'n';
    (void)write(ready[1], &held, 1);
    pause();  // until killed: no destructor runs
    _exit(0);
  }
  char held = 0;
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  EXPECT_EQ(held, 'y');
  EXPECT_TRUE(TitleHeldElsewhere(folder.path(), "quorvels Screen Saver"));
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  EXPECT_FALSE(TitleHeldElsewhere(folder.path(), "quorvels Screen Saver"));
}

TEST(TitleLock, TheHoldersNoteIsReadOnlyWhileItHolds) {
  testing::TempFolder folder;
  EXPECT_EQ(TitleLockNote(folder.path(), "idle watcher :1"), std::nullopt) << "never made";
  {
    TitleLock lock(folder.path(), "idle watcher :1");
    ASSERT_TRUE(lock.held());
    EXPECT_TRUE(lock.Note("123456"));
    EXPECT_TRUE(lock.Note("42"));  // a shorter note replaces the longer one whole
    EXPECT_EQ(TitleLockNote(folder.path(), "idle watcher :1"), "42");
    EXPECT_FALSE(TitleLock().Note("1")) << "a lock that holds nothing writes nothing";
  }
  // The file stays with its old note, but nobody holds it: no pid to act on.
  EXPECT_EQ(TitleLockNote(folder.path(), "idle watcher :1"), std::nullopt);
  WaitForTitleRelease(folder.path(), "idle watcher :1");  // free: returns at once
}

TEST(TitleLock, ARuntimeFolderMustBeAnAbsolutePath) {
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  const std::string kept = saved != nullptr ? saved : "";
  setenv("XDG_RUNTIME_DIR", "relative/run", 1);
  EXPECT_FALSE(RuntimeFolder().has_value());
  setenv("XDG_RUNTIME_DIR", "/run/user/7", 1);
  EXPECT_EQ(RuntimeFolder(), std::filesystem::path("/run/user/7"));
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_FALSE(RuntimeFolder().has_value());
  if (saved != nullptr) setenv("XDG_RUNTIME_DIR", kept.c_str(), 1);
}

}  // namespace
}  // namespace quorvels::posix
