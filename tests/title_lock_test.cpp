// Windows of other processes found by title through their locks: what the Wayland backend's
// instance rule stands on. flock locks belong to an open file, so a second open in this same
// process sees a held lock as another process would.
#include "platform/posix/title_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <vector>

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

TEST(TitleLock, AWindowThatClosesLeavesNoFile) {
  testing::TempFolder folder;
  const std::filesystem::path file = TitleLockPath(folder.path(), "quorvels Screen Saver");
  {
    TitleLock lock(folder.path(), "quorvels Screen Saver");
    ASSERT_TRUE(lock.held());
    EXPECT_TRUE(std::filesystem::exists(file));
    // One that found it held takes nothing away from the holder.
    { TitleLock refused(folder.path(), "quorvels Screen Saver"); }
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(TitleHeldElsewhere(folder.path(), "quorvels Screen Saver"));
    TitleLock moved;
    moved = std::move(lock);
    EXPECT_TRUE(std::filesystem::exists(file)) << "moved, not released";
  }
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// The classic fault of removing lock files: one process opens the file, the holder removes it
// and lets go, and the first then locks a file nobody else can find while a third makes and
// locks a new one. Processes taking and dropping the title over and over must never hold it two
// at a time; each marks its hold with a file made exclusively.
TEST(TitleLock, RemovingTheFileNeverLetsTwoHoldTheTitle) {
  testing::TempFolder folder;
  const std::filesystem::path mark = folder.path() / "holder";
  constexpr int kProcesses = 4;
  constexpr int kRounds = 3000;
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int overlaps = 0;
      for (int round = 0; round < kRounds; ++round) {
        TitleLock lock(folder.path(), "quorvels Screen Saver");
        if (!lock.held()) continue;
        const int fd = open(mark.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0) {
          ++overlaps;
          continue;
        }
        close(fd);
        unlink(mark.c_str());
      }
      _exit(overlaps == 0 ? 0 : 1);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "two held the title at once";
  }
  EXPECT_FALSE(std::filesystem::exists(TitleLockPath(folder.path(), "quorvels Screen Saver")));
}

// Without a runtime folder the locks go to a folder of the user's own in a folder that others
// may write to: what they may have put there is refused.
TEST(TitleLock, APrivateFolderIsMadeOrRefused) {
  const std::string name = "quorvels-" + std::to_string(geteuid());
  const auto link_elsewhere = [](const std::filesystem::path& at) {
    std::filesystem::create_directory(at.parent_path() / "elsewhere");
    std::filesystem::create_directory_symlink(at.parent_path() / "elsewhere", at);
  };
  const auto folder_with_mode = [](mode_t mode) {
    return [mode](const std::filesystem::path& at) {
      std::filesystem::create_directory(at);
      chmod(at.c_str(), mode);
    };
  };
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> prepare;
    const char* error;  // null: accepted
  };
  const Case cases[] = {
      {"missing", [](const std::filesystem::path&) {}, nullptr},
      {"ours, 0700", folder_with_mode(0700), nullptr},
      {"a link", link_elsewhere, "is a link"},
      {"a file", [](const std::filesystem::path& at) { close(creat(at.c_str(), 0600)); },
       "is not a folder"},
      {"open to the group", folder_with_mode(0750), "has mode 0750, not 0700"},
      {"open to all", folder_with_mode(01777), "has mode 1777, not 0700"},
  };
  for (const Case& c : cases) {
    testing::TempFolder base;
    const std::filesystem::path at = base.path() / name;
    c.prepare(at);
    std::string error;
    const std::optional<std::filesystem::path> folder = PrivateFolder(base.path(), error);
    if (c.error == nullptr) {
      ASSERT_EQ(folder, at) << c.what << ": " << error;
      struct stat info {};
      ASSERT_EQ(lstat(at.c_str(), &info), 0) << c.what;
      EXPECT_TRUE(S_ISDIR(info.st_mode)) << c.what;
      EXPECT_EQ(info.st_mode & 07777, 0700u) << c.what;
      EXPECT_TRUE(TitleLock(*folder, "quorvels Screen Saver").held()) << c.what;
    } else {
      EXPECT_FALSE(folder.has_value()) << c.what;
      EXPECT_EQ(error, "the lock folder " + at.string() + " " + c.error +
                           "; remove it, or set XDG_RUNTIME_DIR")
          << c.what;
    }
  }
}

TEST(TitleLock, APrivateFolderIsPrivateWhateverTheUmask) {
  testing::TempFolder base;
  const mode_t saved = umask(0177);
  std::string error;
  const std::optional<std::filesystem::path> folder = PrivateFolder(base.path(), error);
  umask(saved);
  ASSERT_TRUE(folder.has_value()) << error;
  struct stat info {};
  ASSERT_EQ(stat(folder->c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0700u);
}

TEST(TitleLock, AnotherUsersFolderIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a folder away needs root";
  testing::TempFolder base;
  const std::filesystem::path at = base.path() / ("quorvels-" + std::to_string(geteuid()));
  ASSERT_EQ(mkdir(at.c_str(), 0700), 0);
  ASSERT_EQ(chown(at.c_str(), 65534, 65534), 0);
  std::string error;
  EXPECT_FALSE(PrivateFolder(base.path(), error).has_value());
  EXPECT_EQ(error, "the lock folder " + at.string() +
                       " belongs to another user (uid 65534); remove it, or set XDG_RUNTIME_DIR");
}

// Restores an environment variable on the way out.
class SavedVariable {
 public:
  explicit SavedVariable(const char* name) : name_(name) {
    const char* value = std::getenv(name);
    if (value != nullptr) value_ = value;
  }
  ~SavedVariable() {
    if (value_) {
      setenv(name_, value_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  SavedVariable(const SavedVariable&) = delete;
  SavedVariable& operator=(const SavedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> value_;
};

TEST(TitleLock, WithoutARuntimeFolderTheLocksGoToAPrivateOne) {
  const SavedVariable runtime("XDG_RUNTIME_DIR");
  const SavedVariable temporary("TMPDIR");
  testing::TempFolder base;
  std::string error;
  setenv("XDG_RUNTIME_DIR", "/run/user/7", 1);
  EXPECT_EQ(LockFolder(error), std::filesystem::path("/run/user/7"));
  setenv("TMPDIR", base.path().c_str(), 1);
  for (const char* unusable : {"", "relative/run"}) {
    setenv("XDG_RUNTIME_DIR", unusable, 1);
    EXPECT_EQ(LockFolder(error), base.path() / ("quorvels-" + std::to_string(geteuid())))
        << "XDG_RUNTIME_DIR=" << unusable << ": " << error;
  }
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(LockFolder(error), base.path() / ("quorvels-" + std::to_string(geteuid()))) << error;
  chmod((base.path() / ("quorvels-" + std::to_string(geteuid()))).c_str(), 0755);
  EXPECT_FALSE(LockFolder(error).has_value()) << "an unsafe folder is not used";
  EXPECT_NE(error.find("has mode 0755"), std::string::npos) << error;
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
  // Nobody holds it now: no pid to act on.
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
