// The POSIX side of the platform layer: error texts by the meaning of errno, only regular files
// read, saves through symbolic links, the leftovers of killed saves, the user's locale.
#include <gtest/gtest.h>
#include <langinfo.h>
#include <locale.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/rank_table.h"
#include "core/score_archive.h"
#include "core/time_text.h"
#include "fixtures.h"
#include "runtime/folder_lock.h"
#include "runtime/io_error.h"
#include "runtime/text_file.h"
#include "without_root.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;
using testing::CrLfLines;
using testing::Items;
using testing::OpenFileCount;
using testing::RecordingTextBox;
using testing::TempFolder;

// An errno value shows the runtime's text of the same meaning, or "I/O error" with its number;
// never the text of an unrelated failure whose runtime number it happens to share.
TEST(SystemErrorText, IsChosenByMeaning) {
  const std::pair<int, std::string_view> named[] = {
      {ENOENT, "File not found"},
      {ENOTDIR, "File not found"},
      {ENAMETOOLONG, "Invalid filename"},
      {EILSEQ, "Invalid filename"},
      {EMFILE, "Too many open files"},
      {ENFILE, "Too many open files"},
      {EACCES, "File access denied"},
      {EPERM, "File access denied"},
      {EROFS, "File access denied"},
      {ETXTBSY, "File access denied"},
      {EISDIR, "File access denied"},
      {ENOSPC, "Disk full"},
      {EDQUOT, "Disk full"},
  };
  std::set<int> named_numbers;
  for (const auto& [number, text] : named) {
    EXPECT_EQ(InOutError::FromSystem(number).what(), text) << number;
    named_numbers.insert(number);
  }
  EXPECT_STREQ(InOutError::FromSystem(EIO).what(), "I/O error 5");
  EXPECT_STREQ(InOutError::FromSystem(ENETUNREACH).what(), "I/O error 101");
  for (int number = 1; number < 134; ++number) {
    if (named_numbers.contains(number)) continue;
    EXPECT_EQ(InOutError::FromSystem(number).what(), "I/O error " + std::to_string(number));
  }
}

// A folder, a pipe or a device in a file's place is a file that cannot be opened: no hang, no
// endless read.
TEST(OnlyRegularFiles, AreRead) {
  for (const std::string_view what : {"fifo", "device", "folder"}) {
    SCOPED_TRACE(what);
    TempFolder folder;
    for (const std::string_view name : {"Scorearc.txt", "Scores.txt", "hs.dat"}) {
      const fs::path path = folder / name;
      if (what == "fifo") {
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
      }
      if (what == "device") fs::create_symlink("/dev/zero", path);
      if (what == "folder") fs::create_directory(path);
    }
    const int open_files = OpenFileCount();
    ScoreArchive archive;
    LoadArchive(folder.path(), archive);
    EXPECT_EQ(Items(archive.lines), std::vector<std::string>{"1500|9|Atr|B|Kell Arno "});
    RecordingTextBox memo;
    RankTable table;
    LoadRankTable(folder.path(), table, memo);
    EXPECT_EQ(memo.lines, std::vector<std::string>{"File Scores.txt Not Found"});
    EXPECT_FALSE(File::Open(folder / "hs.dat", FileAccess::kReadWrite).valid());
    EXPECT_EQ(OpenFileCount(), open_files);
  }
}

// Only a file that is not there is missing: a file that is there but refused is not, so that a
// save never takes it for a file with nothing to lose.
TEST(LoadTextFile, TellsAMissingFileFromARefusedOne) {
  TempFolder folder;
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0644), 0);
  fs::create_directory(folder / "folder");
  fs::create_symlink("/dev/zero", folder / "device");
  for (const std::string_view name : {"nothing", "fifo", "folder", "device"}) {
    const LoadedText loaded = LoadTextFile(folder.path(), name);
    EXPECT_TRUE(loaded.missing && !loaded.text) << name;
  }
  folder.Write("refused", "0  350 120\r\n");
  fs::permissions(folder / "refused", fs::perms::owner_write);
  fs::permissions(folder.path(), fs::perms(0777));
  const auto seen = testing::RunWithoutRoot([&] {
    const LoadedText loaded = LoadTextFile(folder.path(), "REFUSED");
    return std::to_string(loaded.missing) + std::to_string(loaded.text.has_value()) +
           (loaded.error == EACCES ? "EACCES" : std::to_string(loaded.error));
  });
  if (!seen) GTEST_SKIP() << "cannot give up the rights of root here";
  EXPECT_EQ(*seen, "00EACCES");
}

// An error of the system after the open ("/proc/self/mem" opens, but its first page is not
// mapped) leaves the file not taken in: the save reads it again, fails the same way, and cannot
// cut the file to what was read.
TEST(LoadArchive, ErrorAfterTheOpenIsNeverSavedOver) {
  TempFolder folder;
  fs::create_symlink("/proc/self/mem", folder / "ScoreArc.txt");
  const int open_files = OpenFileCount();
  ScoreArchive archive;
  EXPECT_THROW(LoadArchive(folder.path(), archive), InOutError);
  EXPECT_EQ(OpenFileCount(), open_files);
  RecordingTextBox memo;
  StandingNotes notes;
  EXPECT_THROW(SaveArchive(folder.path(), archive, memo, notes), InOutError);
  EXPECT_TRUE(fs::is_symlink(folder / "ScoreArc.txt"));
}

// The lock of a folder goes with its process however the process ends: a kill frees it at once,
// and a lock file left behind holds nothing.
TEST(FolderLock, IsFreedWhenItsProcessIsKilled) {
  TempFolder folder;
  int ready[2] = {};
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    const FolderLock lock = FolderLock::Take(folder.path());
    const char state = lock.state() == FolderLock::State::kHeld ? 'h' : 'x';
    if (::write(ready[1], &state, 1) != 1) ::_exit(1);
    ::pause();
    ::_exit(0);
  }
  ::close(ready[1]);
  char state = 0;
  ASSERT_EQ(::read(ready[0], &state, 1), 1);
  ::close(ready[0]);
  EXPECT_EQ(state, 'h');
  EXPECT_EQ(FolderLock::Take(folder.path()).state(), FolderLock::State::kHeldElsewhere);
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  EXPECT_EQ(FolderLock::Take(folder.path()).state(), FolderLock::State::kHeld);
  EXPECT_TRUE(folder.Exists(".varnholt.lock"));
}

// A user who may only read the lock file still takes the folder, through a shared lock that a
// holder who may write it excludes; a second reader is kept out by the folder's own lock.
TEST(FolderLock, ReadOnlyLockFileGivesASharedLock) {
  TempFolder folder;
  folder.Write(".varnholt.lock", "");
  fs::permissions(folder / ".varnholt.lock", fs::perms(0444));
  fs::permissions(folder.path(), fs::perms(0555));
  const auto states = testing::RunWithoutRoot([&] {
    const FolderLock reader = FolderLock::Take(folder.path());
    const FolderLock second = FolderLock::Take(folder.path());
    return std::to_string(static_cast<int>(reader.state())) +
           std::to_string(static_cast<int>(second.state()));
  });
  fs::permissions(folder.path(), fs::perms(0755));
  if (!states) GTEST_SKIP() << "cannot give up the rights of root here";
  EXPECT_EQ(*states, "01");
  fs::permissions(folder / ".varnholt.lock", fs::perms(0644));
  const FolderLock writer = FolderLock::Take(folder.path());
  EXPECT_EQ(writer.state(), FolderLock::State::kHeld);
  const auto reader = testing::RunWithoutRoot(
      [&] { return std::to_string(static_cast<int>(FolderLock::Take(folder.path()).state())); });
  EXPECT_EQ(reader, "1");
}

// A score file that is a link is saved through it: the file it points to is replaced, in its
// own folder, and the link stays.
TEST(FileReplacement, SavesThroughSymbolicLinks) {
  TempFolder folder;
  fs::create_directory(folder / "kept");
  folder.Write("kept/arc.txt", "old\r\n");
  fs::create_symlink("kept/arc.txt", folder / "ScoreArc.txt");
  fs::create_symlink("ScoreArc.txt", folder / "link to link");
  FileReplacement file(folder / "link to link");
  file.WriteLine("new");
  file.Commit();
  EXPECT_TRUE(fs::is_symlink(folder / "ScoreArc.txt"));
  EXPECT_EQ(folder.Read("kept/arc.txt"), "new\r\n");
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"ScoreArc.txt", "kept", "link to link"}));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder / "kept"), fs::directory_iterator()), 1);
}

// The number of a process that has ended.
int EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// Only the program's own leftovers in the game folder itself go, each by its name there: beside
// a linked file's target, and where a link of a leftover's name points, nothing is removed.
TEST(RemoveStaleReplacements, RemovesOnlyTheLeftoversOfEndedSavesInTheFolderItself) {
  TempFolder folder;
  const std::string ended = std::to_string(EndedProcess());
  const std::string running = std::to_string(::getppid());
  const std::string own = std::to_string(::getpid());
  fs::create_directory(folder / "elsewhere");
  fs::create_symlink("elsewhere/ranks.txt", folder / "ScoreRanks.txt");
  fs::create_symlink("elsewhere/notes.txt", folder / "ScoreArcWaiting.txt");
  fs::create_symlink("elsewhere/.keep.tmp", folder / (".ScoreArc.txt." + ended + ".1.tmp"));
  fs::create_directory(folder / (".ScoreArc.txt." + ended + ".2.tmp"));
  const std::vector<std::string> stale = {".ScoreArc.txt." + ended + ".0.tmp",
                                          ".scores.txt." + own + ".3.tmp",
                                          ".ScoreArcWaiting.txt." + ended + ".0.tmp"};
  const std::vector<std::string> kept = {".ScoreArc.txt." + running + ".0.tmp",
                                         ".notes.txt." + ended + ".0.tmp",
                                         ".ScoreArc.txt.x.0.tmp",
                                         "ScoreArc.txt." + ended,
                                         "elsewhere/.ranks.txt." + ended + ".1.tmp",
                                         "elsewhere/.notes.txt." + ended + ".0.tmp",
                                         "elsewhere/.keep.tmp"};
  for (const auto& name : stale) folder.Write(name, "half");
  for (const auto& name : kept) folder.Write(name, "other");

  RemoveStaleReplacements(folder.path(),
                          {"scores.txt", "ScoreArc.txt", "ScoreRanks.txt", "ScoreArcWaiting.txt"});
  for (const auto& name : stale) EXPECT_FALSE(folder.Exists(name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(folder.Exists(name)) << name;
  EXPECT_TRUE(fs::is_symlink(folder / (".ScoreArc.txt." + ended + ".1.tmp")));
  EXPECT_TRUE(fs::is_directory(folder / (".ScoreArc.txt." + ended + ".2.tmp")));
}

// Sets an environment variable for the life of the object and restores it after.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = ::getenv(name)) old_ = old;
    ::setenv(name, value, 1);
  }
  ~ScopedEnvironment() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(UserTimeFormat, OfTheCLocaleIsATwentyFourHourClockWithLeadingZeros) {
  const ScopedEnvironment all("LC_ALL", "C");
  const ScopedEnvironment time("LC_TIME", "C");
  const TimeFormat format = UserTimeFormat();
  EXPECT_FALSE(format.twelve_hour);
  EXPECT_TRUE(format.leading_zero);
  EXPECT_EQ(format.separator, ":");
  const TimeSource source{[] { return LocalTime{2024, 3, 5, 7, 4, 9}; }, format};
  EXPECT_EQ(source.DateTimeText(), "03/05/24 07:04:09");
}

}  // namespace
}  // namespace varnholt
