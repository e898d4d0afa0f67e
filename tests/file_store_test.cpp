/*
 * Exercises a settings store that keeps its values in a text file, checking both what its calls
 * return and the bytes left on disk. The fixture tests share a temporary folder as the store's
 * root, a store on it and the path of the file they expect. They plant hand-edited, damaged or
 * linked content there, act through the store and then read the file back raw. Failures come from
 * real conditions: a folder in the way, permission bits, a lowered file size limit, killed writers
 * and a lock held by another process. The last test checks how the default root follows the
 * environment.
 */
#include "platform/posix/file_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "file_size_limit.h"
#include "platform/posix/store_root.h"
#include "platform/store/store_text.h"
#include "temp_folder.h"

namespace quorvels {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::FileSizeLimit;

// The application becomes the folder and the section the file's stem, so this pair means
// Morwick/quorvels.ini under the store's root.
constexpr const char* kApp = "Morwick";
constexpr const char* kSection = "quorvels";

// Returns the raw bytes, NULs and carriage returns included. A file that cannot be opened gives an
// empty string, so a missing file and an empty one look the same here.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Replaces the whole file, creating its folders first. The stream is a temporary, so the file is
// closed and its bytes are written out when the statement ends.
void Spit(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A final newline does not add an empty line: "a\nb\n" gives two lines.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::istringstream in(bytes);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Names of temporary files of a write left in the folder.
std::vector<std::string> Temporaries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // The marker is searched for inside the name because the ending varies, as in
    // quorvels.ini.tmp.Ab12Cd. The .lock file beside the store does not match.
    if (name.find(".tmp.") != std::string::npos) names.push_back(name);
  }
  return names;
}

// gtest builds a new fixture for each test, so no test sees files left by another.
class FileStoreTest : public ::testing::Test {
 protected:
  testing::TempFolder folder_;  // first, so the paths below can use it
  FileStore store_{folder_.path()};
  // Spelled out rather than asked of the store, so a change in how the store maps names to paths
  // makes tests fail.
  fs::path file_ = folder_.path() / "Morwick" / "quorvels.ini";

  // The default text tells an absent value from one stored as empty.
  std::string Read(const std::string& name) {
    return store_.ReadSetting(kApp, kSection, name, "<missing>");
  }
  void Write(const std::string& name, const std::string& text) {
    store_.WriteSetting(kApp, kSection, name, text);
  }
  // The StoreError message of the call, or "<no error>".
  template <typename Call>
  static std::string ErrorOf(Call call) {
    // Another exception type passes through and fails the test.
    try {
      call();
    } catch (const StoreError& e) {
      return e.what();
    }
    // This text contains none of the phrases the tests search for, so a call that wrongly succeeds
    // fails their checks.
    return "<no error>";
  }
};

// Both names become parts of a path, so a name that would climb out of the root, add a level or
// leave a part empty is refused.
TEST_F(FileStoreTest, FileShowsApplicationAndSection) {
  EXPECT_EQ(store_.FilePath(kApp, kSection), file_);
  EXPECT_THROW(store_.FilePath("..", kSection), StoreError);
  EXPECT_THROW(store_.FilePath(kApp, "a/b"), StoreError);
  EXPECT_THROW(store_.FilePath("", kSection), StoreError);
}

TEST_F(FileStoreTest, ReadingAMissingStoreCreatesNothing) {
  EXPECT_EQ(Read("Speed"), "<missing>");
  EXPECT_EQ(store_.OpenForEnumeration(kApp, kSection), nullptr);
  store_.RemoveSetting(kApp, kSection, "Speed");
  store_.ApplyChanges(kApp, kSection, {});
  // The folder is checked, not just the file: reading, removing and an empty batch must leave no
  // trace at all.
  EXPECT_FALSE(fs::exists(file_.parent_path()));
  // A batch that writes a value and removes it again stores nothing either.
  store_.ApplyChanges(kApp, kSection,
                      std::vector<SettingChange>{{"Speed", "5"}, {"speed", std::nullopt}});
  // The removal names "speed" and still cancels "Speed", because names match without regard to
  // case and the changes apply in order.
  EXPECT_FALSE(fs::exists(file_));
}

TEST_F(FileStoreTest, FirstWriteCreatesFoldersAndAReadableFile) {
  Write("Speed", "7");
  Write("Scheme", " Soft=Slow ");
  ASSERT_TRUE(fs::is_regular_file(file_));
  const std::vector<std::string> lines = Lines(Slurp(file_));
  // Two comment lines and the two values, in the order they were written.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0][0], ';');  // a comment explaining the format comes first
  EXPECT_EQ(lines[1][0], ';');
  EXPECT_EQ(lines[2], "Speed=7");
  // Spaces around a value are trimmed on reading, so the outer ones are stored as \s. The second =
  // needs no escape, since the first one ends the name.
  EXPECT_EQ(lines[3], "Scheme=\\sSoft=Slow\\s");
  EXPECT_EQ(fs::status(file_).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // Another store object, as another process would, sees the same values.
  FileStore other(file_.parent_path().parent_path());
  // The name is found in another case, and the \s escapes turn back into spaces.
  EXPECT_EQ(other.ReadSetting(kApp, kSection, "SCHEME", ""), " Soft=Slow ");
}

TEST_F(FileStoreTest, HandEditsAreReadAndKept) {
  Spit(file_,
       "# edited by hand\r\n"
       "  Speed = 8  \r\n"
       "[quorvels]\n"
       "Scheme = Dots; big ones\n");
  // The padding and the carriage return are not part of the value.
  EXPECT_EQ(Read("Speed"), "8");
  // A semicolon inside a value does not start a comment, and the [quorvels] line does not hide
  // what follows it.
  EXPECT_EQ(Read("Scheme"), "Dots; big ones");
  // These permissions differ from the owner-only ones of a fresh file, so the check below can tell
  // kept from reset.
  fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                             fs::perms::others_read);
  Write("Speed", "9");
  // The changed line alone is rewritten in the store's own form, losing its padding and carriage
  // return. The comment above it keeps its \r\n.
  EXPECT_EQ(Slurp(file_),
            "# edited by hand\r\n"
            "Speed=9\n"
            "[quorvels]\n"
            "Scheme = Dots; big ones\n");
  // The replacement keeps the permissions the user gave the file.
  EXPECT_EQ(fs::status(file_).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);
}

TEST_F(FileStoreTest, WritingTheStoredTextLeavesTheFileAlone) {
  Write("Speed", "7");
  const auto before = fs::last_write_time(file_);
  // A rewrite puts a new file in place, so the inode number gives it away even when the clock is
  // too coarse for the times to differ.
  struct stat first {};
  ::stat(file_.c_str(), &first);
  Write("SPEED", "7");
  struct stat second {};
  ::stat(file_.c_str(), &second);
  EXPECT_EQ(first.st_ino, second.st_ino);  // not replaced
  EXPECT_EQ(before, fs::last_write_time(file_));
}

// Damaged files: each keeps its well-formed values readable, and a later write keeps every
// line that was there, byte for byte, in its place.
TEST_F(FileStoreTest, DamagedFilesStayReadableAndAreNotMadeWorse) {
  struct Case {
    const char* label;
    // A std::string can hold NUL bytes, but a plain literal would end at the first one. Cases with
    // NULs therefore need the s suffix or an explicit length.
    std::string bytes;
    // The complete list of values the store must still find; its size is compared with the
    // enumeration's count. An overlong line or a broken escape costs its own value and no other.
    std::vector<std::pair<std::string, std::string>> readable;
  } cases[] = {
      {"garbage lines",
       "Speed=3\n\x01\x02 garbage \xFF\n}{][\nMinSize=9\n",
       {{"Speed", "3"}, {"MinSize", "9"}}},
      {"nul bytes",
       "Speed=3\nMin\0Size=9\n\0\0\0\nMaxSize=99\n"s,
       {{"Speed", "3"}, {"MaxSize", "99"}}},
      {"overlong line",
       "Speed=3\nJunk=" + std::string(kMaxStoreLineBytes + 10, 'j') + "\nMinSize=9\n",
       {{"Speed", "3"}, {"MinSize", "9"}}},
      {"truncated last line", "Speed=3\nScheme=Sam", {{"Speed", "3"}, {"Scheme", "Sam"}}},
      {"truncated in an escape", "Speed=3\nScheme=Sam\\x4", {{"Speed", "3"}}},
      {"only binary",
       std::string("\x7f"
                   "ELF\0\1\2\3\n\xff\xfe",
                   10),
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Spit(file_, c.bytes);
    for (const auto& [name, text] : c.readable) EXPECT_EQ(Read(name), text);
    auto values = store_.OpenForEnumeration(kApp, kSection);
    // A null enumeration counts as zero values, which is what the case with nothing readable
    // expects.
    EXPECT_EQ(values ? values->Count() : 0, static_cast<int>(c.readable.size()));

    Write("Added", "new");
    const std::string after = Slurp(file_);
    // A last line without a newline must be ended before another is appended: "Scheme=Sam"
    // followed by "Added=new" must not become one line.
    const std::string expected_prefix =
        c.bytes.empty() || c.bytes.back() == '\n' ? c.bytes : c.bytes + "\n";
    EXPECT_EQ(after, expected_prefix + "Added=new\n");
    for (const auto& [name, text] : c.readable) EXPECT_EQ(Read(name), text);
    EXPECT_EQ(Read("Added"), "new");
  }
}

TEST_F(FileStoreTest, AFolderWhereTheFileShouldBe) {
  fs::create_directories(file_);
  // Reading, writing and enumerating must each report the path and the system's reason. The list
  // is built first, so all three calls have run before the first check.
  for (const std::string& message :
       {ErrorOf([&] { Read("Speed"); }), ErrorOf([&] { Write("Speed", "5"); }),
        ErrorOf([&] { store_.OpenForEnumeration(kApp, kSection); })}) {
    EXPECT_NE(message.find(file_.string()), std::string::npos) << message;
    EXPECT_NE(message.find("Is a directory"), std::string::npos) << message;
  }
  EXPECT_TRUE(fs::is_directory(file_));
  // Nothing, such as a temporary or a lock file, was put inside the folder either.
  EXPECT_TRUE(fs::is_empty(file_));
}

TEST_F(FileStoreTest, APathThroughARegularFile) {
  // A regular file takes the place of the application's folder, so the store file's path leads
  // through something that is not a folder.
  Spit(file_.parent_path().parent_path() / "Morwick", "not a folder");
  const std::string read_error = ErrorOf([&] { Read("Speed"); });
  EXPECT_NE(read_error.find(file_.string()), std::string::npos) << read_error;
  EXPECT_NE(read_error.find("Not a directory"), std::string::npos) << read_error;
  const std::string write_error = ErrorOf([&] { Write("Speed", "5"); });
  // Looser than the check for reading: it accepts a message that names the folder as well as one
  // that names the file in it.
  EXPECT_NE(write_error.find("Morwick"), std::string::npos) << write_error;
  EXPECT_NE(write_error.find("Not a directory"), std::string::npos) << write_error;
  EXPECT_EQ(Slurp(file_.parent_path()), "not a folder");
}

TEST_F(FileStoreTest, NoPermission) {
  if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
  Write("Speed", "7");
  fs::permissions(file_, fs::perms::none);
  const std::string read_error = ErrorOf([&] { Read("Speed"); });
  EXPECT_NE(read_error.find(file_.string()), std::string::npos) << read_error;
  EXPECT_NE(read_error.find("Permission denied"), std::string::npos) << read_error;
  // The file is made accessible again, so the next failure can come from its folder alone.
  // Replacing a file needs write permission on the folder, while reading it needs just search
  // permission.
  fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
  fs::permissions(file_.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
  const std::string write_error = ErrorOf([&] { Write("Speed", "8"); });
  EXPECT_NE(write_error.find("Permission denied"), std::string::npos) << write_error;
  EXPECT_EQ(Read("Speed"), "7");
}

TEST_F(FileStoreTest, AFailedWriteLeavesTheOldFileAndNoTemporary) {
  Write("Speed", "7");
  const std::string before = Slurp(file_);
  std::string message;
  {
    // The new text needs over 4000 more bytes and gets 16, so the write fails partway with EFBIG.
    // The inner scope restores the limit before the checks run.
    FileSizeLimit limit(before.size() + 16);
    message = ErrorOf([&] { Write("Scheme", std::string(4000, 's')); });
  }
  EXPECT_NE(message.find(file_.string()), std::string::npos) << message;
  EXPECT_NE(message.find("File too large"), std::string::npos) << message;
  EXPECT_EQ(Slurp(file_), before);
  for (const auto& entry : fs::directory_iterator(file_.parent_path())) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos) << entry.path();
  }
}

// A batch is one rewrite: when the file cannot take it all, none of it is written.
TEST_F(FileStoreTest, AFailedBatchLeavesTheFileByteForByte) {
  Spit(file_, "Speed=7\n# kept by hand\n\x01 damaged \\x\nScheme=Sampler");
  const std::string before = Slurp(file_);
  std::vector<SettingChange> changes;
  changes.reserve(11);
  // Each line, such as "Scheme0=01203206070910" with its newline, takes 23 bytes, so ten add 230.
  // Dropping "Speed=7" frees 8 and ending the Sampler line costs 1, so the file would grow by 223
  // bytes, well past the 40 allowed below.
  for (int i = 0; i < 10; ++i) changes.push_back({"Scheme" + std::to_string(i), "01203206070910"});
  changes.push_back({"Speed", std::nullopt});
  std::string message;
  {
    // Room for one more line, not for ten.
    FileSizeLimit limit(before.size() + 40);
    message = ErrorOf([&] { store_.ApplyChanges(kApp, kSection, changes); });
  }
  EXPECT_NE(message.find("File too large"), std::string::npos) << message;
  EXPECT_EQ(Slurp(file_), before);
  EXPECT_EQ(Temporaries(file_.parent_path()), std::vector<std::string>{});

  // Without the limit the same batch lands whole, in order, and keeps the other lines.
  store_.ApplyChanges(kApp, kSection, changes);
  // Speed's line is gone, the unfinished last line has its newline, and "Scheme" is not mistaken
  // for "Scheme0".
  std::string expected = "# kept by hand\n\x01 damaged \\x\nScheme=Sampler\n";
  for (int i = 0; i < 10; ++i) expected += "Scheme" + std::to_string(i) + "=01203206070910\n";
  EXPECT_EQ(Slurp(file_), expected);
}

TEST_F(FileStoreTest, TooLongAValueIsRefused) {
  Write("Speed", "7");
  const std::string before = Slurp(file_);
  // The value alone is as long as a whole line may be, so with "Scheme=" in front it goes over.
  // Reading skips such a line, so storing it would lose the value without a word.
  const std::string message =
      ErrorOf([&] { Write("Scheme", std::string(kMaxStoreLineBytes, 's')); });
  EXPECT_NE(message.find("too long"), std::string::npos) << message;
  EXPECT_EQ(Slurp(file_), before);
}

TEST_F(FileStoreTest, LeftoversOfAnInterruptedWriteAreIgnoredAndCleared) {
  Write("Speed", "7");
  const fs::path leftover = file_.string() + ".tmp.Ab12Cd";
  // The leftover holds a different Speed, so a store that read it by mistake would be noticed.
  Spit(leftover, "Speed=half writ");
  EXPECT_EQ(Read("Speed"), "7");
  Write("Speed", "8");
  EXPECT_FALSE(fs::exists(leftover));
  EXPECT_EQ(Read("Speed"), "8");
}

// Two processes write many values at once while this one reads: nothing is lost and no read
// ever sees a half-written file.
TEST_F(FileStoreTest, ConcurrentWritersLoseNothing) {
  constexpr int kValuesPerWriter = 150;
  // One letter each, because the reader below cuts one character off a name to get its number.
  const char* const writers[] = {"A", "B"};
  std::vector<pid_t> children;
  for (const char* prefix : writers) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child must not return into gtest. It reports through its exit status and leaves with
    // _exit, which skips the destructors and exit handlers it inherited from the parent.
    if (pid == 0) {
      int status = 0;
      try {
        FileStore mine(file_.parent_path().parent_path());
        for (int i = 0; i < kValuesPerWriter; ++i) {
          mine.WriteSetting(kApp, kSection, prefix + std::to_string(i),
                            "value " + std::to_string(i));
        }
      } catch (...) {
        status = 1;
      }
      ::_exit(status);
    }
    children.push_back(pid);
  }

  int reads = 0;
  // Counts signs of a half-written file: a value that vanished, or one whose text does not fit its
  // name.
  int torn = 0;
  int last_count = 0;
  std::vector<int> statuses;
  while (statuses.size() < children.size()) {
    int status = 0;
    // WNOHANG returns 0 while the children are still running, so the loop goes on reading during
    // their writes. It ends once both have been collected.
    const pid_t done = ::waitpid(-1, &status, WNOHANG);
    ASSERT_GE(done, 0);
    if (done > 0) {
      statuses.push_back(status);
      continue;
    }
    auto values = store_.OpenForEnumeration(kApp, kSection);
    const int count = values ? values->Count() : 0;
    if (count < last_count) ++torn;  // values are only ever added
    last_count = count;
    for (int j = 0; j < count; ++j) {
      EnumeratedValue v;
      // "A17" must hold "value 17", so each value can be checked without knowing how far the
      // writers have come.
      if (!values->Value(j, v) || v.data != "value " + v.name.substr(1)) ++torn;
    }
    ++reads;
  }
  for (int status : statuses) EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Without a read during the writing, a torn count of zero would prove nothing.
  EXPECT_GT(reads, 0);
  EXPECT_EQ(torn, 0);
  auto values = store_.OpenForEnumeration(kApp, kSection);
  ASSERT_NE(values, nullptr);
  EXPECT_EQ(values->Count(), 2 * kValuesPerWriter);
  for (const char* prefix : writers) {
    for (int i = 0; i < kValuesPerWriter; ++i) {
      EXPECT_EQ(Read(prefix + std::to_string(i)), "value " + std::to_string(i));
    }
  }
}

// A writer killed at any moment leaves the old or the new file, never a mix.
TEST_F(FileStoreTest, AKilledWriterLeavesAWholeFile) {
  // Large, so that a write takes long enough to be hit by the kill, yet it has to stay below
  // kMaxStoreLineBytes or the store would refuse it.
  constexpr std::size_t kLength = 300000;
  Write("Big", std::string(kLength, 'a'));
  // The kills come after 2, 5, 8, 11, 14 and 17 ms, to strike at different stages of a write.
  for (int round = 0; round < 6; ++round) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      FileStore mine(file_.parent_path().parent_path());
      for (int i = 0;; ++i) {
        // The letter alternates because storing the text already there leaves the file alone; this
        // way consecutive writes really replace it.
        mine.WriteSetting(kApp, kSection, "Big", std::string(kLength, i % 2 ? 'a' : 'b'));
      }
    }
    ::usleep(static_cast<useconds_t>(2000 + round * 3000));  // somewhere inside a write
    ::kill(pid, SIGKILL);
    // Waits until the writer is gone, so that the read below sees a file nobody is changing.
    ASSERT_EQ(::waitpid(pid, nullptr, 0), pid);
    const std::string big = Read("Big");
    // A cut-off value fails on its length, and a mix of the two texts fails the comparison with
    // both.
    ASSERT_EQ(big.size(), kLength) << "round " << round;
    EXPECT_TRUE(big == std::string(kLength, 'a') || big == std::string(kLength, 'b'))
        << "round " << round;
  }
  // The next write clears what the killed writers left behind.
  Write("Small", "1");
  for (const auto& entry : fs::directory_iterator(file_.parent_path())) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos) << entry.path();
  }
}

// A process that takes the store's lock and keeps it for a while, as a hung program would.
class LockHolder {
 public:
  LockHolder(const fs::path& lock_path, int release_after_ms) {
    // The child sends one byte through this pipe once it has tried for the lock, so the
    // constructor does not return before the outcome is known.
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      // Opened in the child after the fork, so the lock belongs to the child alone and the system
      // drops it when the child ends.
      const int fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
      const char locked = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
      (void)!::write(ready[1], &locked, 1);
      ::usleep(static_cast<useconds_t>(release_after_ms) * 1000);
      ::_exit(0);
    }
    ::close(ready[1]);
    char locked = 'n';
    // Blocks until the child answers. The parent has closed its own writing end, so a child that
    // dies early gives end of file here instead of a hang, and that counts as not holding.
    if (pid_ > 0 && ::read(ready[0], &locked, 1) != 1) locked = 'n';
    ::close(ready[0]);
    holding_ = locked == 'y';
  }
  // Killing and then reaping ends the hold before the destructor returns, also when the child has
  // already exited by itself.
  ~LockHolder() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  // A copy would kill and reap the same child a second time.
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  // Tells whether the lock was obtained at construction; it does not change when the child lets go
  // later.
  bool holding() const { return holding_; }

 private:
  // Stays -1 when the pipe or the fork fails, and the destructor then has nothing to do.
  pid_t pid_ = -1;
  bool holding_ = false;
};

// A hung process holding the lock costs a bounded wait, then one error line naming the lock
// file; nothing is written. (It lets go after 5 s, so that a writer without a time limit
// fails this test rather than hanging it.)
TEST_F(FileStoreTest, ALockHeldByAHungProcessGivesUpAfterTheWait) {
  // Also creates the folder, which the holder needs in order to open the lock file in it.
  Write("Speed", "7");
  const std::string before = Slurp(file_);
  const fs::path lock = file_.string() + ".lock";
  constexpr std::chrono::milliseconds kWait{300};
  FileStore impatient(folder_.path(), kWait);
  {
    LockHolder holder(lock, 5000);
    ASSERT_TRUE(holder.holding());
    const auto start = std::chrono::steady_clock::now();
    const std::string message =
        ErrorOf([&] { impatient.WriteSetting(kApp, kSection, "Speed", "8"); });
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(message, lock.string() +
                           ": another process holds the lock (waited 300 ms); nothing was written");
    EXPECT_GE(waited, kWait);
    // Returning after at least 300 ms but before the holder's 5 s shows that the store's own limit
    // ended the wait, not the release of the lock.
    EXPECT_LT(waited, std::chrono::seconds(5));
    EXPECT_EQ(Slurp(file_), before);
  }
  // Once the holder is gone, writing works again.
  impatient.WriteSetting(kApp, kSection, "Speed", "8");
  EXPECT_EQ(Read("Speed"), "8");
}

TEST_F(FileStoreTest, ALockReleasedWithinTheWaitIsTaken) {
  Write("Speed", "7");
  // The child lets go by itself after 200 ms, so the store's default wait has to be longer than
  // that.
  LockHolder holder(file_.string() + ".lock", 200);
  ASSERT_TRUE(holder.holding());
  Write("Speed", "8");  // waits for the holder with the default wait
  EXPECT_EQ(Read("Speed"), "8");
}

// A store file that is a link is written through it: the link stays, the final target gets the
// value, and no temporary file is left on either side.
TEST_F(FileStoreTest, ALinkedStoreFileStaysALink) {
  const fs::path dotfiles = folder_.path() / "dotfiles";
  const fs::path links = folder_.path() / "links";
  const fs::path target = dotfiles / "quorvels.ini";
  struct Case {
    const char* what;
    std::vector<std::pair<fs::path, fs::path>> links;  // link, what it names
    bool target_exists;
  } cases[] = {
      {"to a file in another folder", {{file_, target}}, true},
      {"a chain of two links",
       {{file_, links / "middle.ini"}, {links / "middle.ini", target}},
       true},
      {"relative", {{file_, "../dotfiles/quorvels.ini"}}, true},
      {"dangling: the target is created", {{file_, target}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The folders are emptied for each case, so links, targets and lock files of the previous one
    // cannot affect it.
    for (const fs::path& folder : {file_.parent_path(), dotfiles, links}) {
      fs::remove_all(folder);
      fs::create_directories(folder);
    }
    if (c.target_exists) Spit(target, "# mine\nSpeed=3\n");
    // A relative name counts from the link's own folder: from Morwick, ../dotfiles leads to the
    // folder beside it.
    for (const auto& [link, names] : c.links) fs::create_symlink(names, link);

    Write("Speed", "8");
    // A second write checks that the link still works after the first one has replaced the target.
    Write("Scheme", "Sampler");
    for (const auto& [link, names] : c.links) {
      EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link))) << link;
      EXPECT_EQ(fs::read_symlink(link), names) << link;
    }
    // An existing target keeps its comment and has Speed changed in place. A target created
    // through a dangling link starts with the comment lines of a fresh store.
    EXPECT_EQ(Slurp(target), (c.target_exists ? "# mine\n" : StoreText::Fresh().Serialise()) +
                                 "Speed=8\nScheme=Sampler\n");
    EXPECT_EQ(Read("Speed"), "8");
    EXPECT_TRUE(fs::exists(target.string() + ".lock"));  // the lock goes with the file
    for (const fs::path& folder : {file_.parent_path(), dotfiles, links}) {
      EXPECT_EQ(Temporaries(folder), std::vector<std::string>{}) << folder;
    }
  }
}

TEST_F(FileStoreTest, ALinkLoopIsAnErrorAndChangesNothing) {
  fs::create_directories(file_.parent_path());
  const fs::path other = file_.parent_path() / "other.ini";
  // The two links name each other, so following them never reaches a file and the system gives up
  // with ELOOP.
  fs::create_symlink(other, file_);
  fs::create_symlink(file_, other);
  const std::string message = ErrorOf([&] { Write("Speed", "8"); });
  EXPECT_NE(message.find("Too many levels of symbolic links"), std::string::npos) << message;
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file_)));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(other)));
}

// Sets or clears an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied at once, because the pointer from getenv may become invalid when the variable is
    // changed. A null value asks for the variable to be unset.
    if (const char* old = std::getenv(name)) saved_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    // A variable that did not exist before is removed again; setting it to an empty string would
    // not restore that state.
    if (saved_) {
      ::setenv(name_, saved_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Kept as a pointer, so the name must outlive this object, as a string literal does.
  const char* name_;
  std::optional<std::string> saved_;
};

TEST(DefaultStoreRoot, FollowsTheBaseDirectoryRules) {
  {
    ScopedEnv config("XDG_CONFIG_HOME", "/x/config");
    ScopedEnv home("HOME", "/h");
    EXPECT_EQ(DefaultStoreRoot(), fs::path("/x/config"));
  }
  // An empty or relative XDG_CONFIG_HOME counts as unset, so the root falls back to .config under
  // HOME.
  for (const char* unusable : {"", "relative/path"}) {
    ScopedEnv config("XDG_CONFIG_HOME", unusable);
    ScopedEnv home("HOME", "/h");
    EXPECT_EQ(DefaultStoreRoot(), fs::path("/h/.config")) << unusable;
  }
  {
    ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    EXPECT_TRUE(DefaultStoreRoot().is_absolute());  // from the account entry
  }
}

}  // namespace
}  // namespace quorvels
