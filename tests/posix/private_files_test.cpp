// The program's own files (the folder's lock file, its temporary files, a file it saves as its
// own) are never opened through a link; the folder's lock holds whatever stands at the lock
// file's name; and a process is trusted as a copy of the program only when it runs this
// program's file for this user.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <variant>

#include "events/folder_claim.h"
#include "fixtures.h"
#include "runtime/folder_lock.h"
#include "runtime/text_file.h"
#include "without_root.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

constexpr char kVictim[] = "a file of the user's\n";

enum class Odd { kLinkToFile, kLinkToNothing, kFolder, kFifo };

struct OddCase {
  const char* what;
  Odd odd;
};

// Puts the odd entry at `name` in the folder; a link points to "victim", a file of the user's.
void PutOdd(const TempFolder& folder, std::string_view name, Odd odd) {
  switch (odd) {
    case Odd::kLinkToFile:
      folder.Write("victim", kVictim);
      fs::create_symlink(folder / "victim", folder / name);
      break;
    case Odd::kLinkToNothing:
      fs::create_symlink(folder / "victim", folder / name);
      break;
    case Odd::kFolder:
      fs::create_directory(folder / name);
      break;
    case Odd::kFifo:
      ASSERT_EQ(::mkfifo((folder / name).c_str(), 0644), 0);
      break;
  }
}

// What stands at the name and at "victim": the kind of each and, for a regular file, its bytes.
std::string Entries(const TempFolder& folder, std::string_view name) {
  std::string text;
  for (const std::string_view each : {name, std::string_view("victim")}) {
    const fs::file_status status = fs::symlink_status(folder / each);
    text += std::to_string(static_cast<int>(status.type())) + ":";
    if (status.type() == fs::file_type::regular) text += folder.Read(each);
    text += "|";
  }
  return text;
}

class OddLockFile : public ::testing::TestWithParam<OddCase> {};

// The first lock holds the folder, the second is kept out; what stands there, and the file a
// link points to, stay as they were: nothing is created, emptied or written.
TEST_P(OddLockFile, KeepsASecondCopyOutAndIsLeftAsItIs) {
  TempFolder folder;
  PutOdd(folder, kLockFileName, GetParam().odd);
  const std::string before = Entries(folder, kLockFileName);
  const FolderLock first = FolderLock::Take(folder.path());
  EXPECT_EQ(first.state(), FolderLock::State::kHeld);
  const bool link = GetParam().odd == Odd::kLinkToFile || GetParam().odd == Odd::kLinkToNothing;
  EXPECT_EQ(first.found_link(), link);
  first.Publish("local-server varnholt-21495");
  const FolderLock second = FolderLock::Take(folder.path());
  EXPECT_EQ(second.state(), FolderLock::State::kHeldElsewhere);
  EXPECT_EQ(second.ReadContact(), "");
  EXPECT_EQ(Entries(folder, kLockFileName), before);
}

const auto kOddCases = ::testing::Values(
    OddCase{"LinkToFile", Odd::kLinkToFile}, OddCase{"LinkToNothing", Odd::kLinkToNothing},
    OddCase{"Folder", Odd::kFolder}, OddCase{"Fifo", Odd::kFifo});
std::string CaseName(const ::testing::TestParamInfo<OddCase>& test) {
  return test.param.what;
}
INSTANTIATE_TEST_SUITE_P(Cases, OddLockFile, kOddCases, CaseName);

// A folder that this user may enter but not read, with no lock file to be had in it, gives no
// lock: the start does not work on it unguarded.
TEST(FolderLock, WhereNoneCanBeHadTheFolderIsLeftAlone) {
  TempFolder folder;
  fs::create_directory(folder / kLockFileName);
  fs::permissions(folder.path(), fs::perms(0333));
  const auto claimed = testing::RunWithoutRoot([&] {
    const auto claim = ClaimGameFolder(folder.path());
    const auto* copy = std::get_if<RunningCopy>(&claim);
    return std::string(copy != nullptr && copy->unguarded ? "unguarded" : "claimed");
  });
  fs::permissions(folder.path(), fs::perms(0755));
  if (!claimed) GTEST_SKIP() << "cannot give up the rights of root here";
  EXPECT_EQ(*claimed, "unguarded");
}

// A save's temporary file is always a new one: a name that a link takes, to a file or to
// nothing, is passed over, and nothing is written where the link points.
class OddTemporary : public ::testing::TestWithParam<OddCase> {};

TEST_P(OddTemporary, NameIsPassedOver) {
  TempFolder folder;
  folder.Write("Scores.txt", "old\r\n");
  const std::string temporary = ".Scores.txt." + std::to_string(::getpid()) + ".0.tmp";
  PutOdd(folder, temporary, GetParam().odd);
  const std::string before = Entries(folder, temporary);
  FileReplacement file(folder / "Scores.txt");
  file.WriteLine("new");
  file.Commit();
  EXPECT_EQ(folder.Read("Scores.txt"), "new\r\n");
  EXPECT_EQ(Entries(folder, temporary), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, OddTemporary, kOddCases, CaseName);

// A file of the program's own that a link stands for is neither read nor written through it: a
// save replaces the link itself, and the file it pointed to stays.
TEST(OwnFile, IsNeverReadOrWrittenThroughALink) {
  TempFolder folder;
  folder.Write("victim", kVictim);
  fs::create_symlink("victim", folder / "ScoreJournalWaiting.csv");
  const LoadedText loaded = LoadTextFile(folder / "ScoreJournalWaiting.csv", FileLinks::kRefuse);
  EXPECT_FALSE(loaded.text);
  EXPECT_TRUE(loaded.link);
  EXPECT_FALSE(loaded.missing);
  EXPECT_TRUE(LoadTextFile(folder / "ScoreJournalWaiting.csv").text);  // the user's files follow

  FileReplacement file(folder / "ScoreJournalWaiting.csv", FileLinks::kRefuse);
  file.WriteLine("rows");
  file.Commit();
  EXPECT_EQ(folder.Read("victim"), kVictim);
  EXPECT_FALSE(fs::is_symlink(folder / "ScoreJournalWaiting.csv"));
  EXPECT_EQ(folder.Read("ScoreJournalWaiting.csv"), "rows\r\n");
}

// A child that runs while the test looks at it; `as_nobody` gives up root first.
pid_t RunningChild(bool as_nobody) {
  int ready[2] = {};
  if (::pipe(ready) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    const bool dropped = !as_nobody || (::setresgid(65534, 65534, 65534) == 0 &&
                                        ::setresuid(65534, 65534, 65534) == 0);
    if (!dropped || ::write(ready[1], "r", 1) != 1) ::_exit(1);
    ::pause();
    ::_exit(0);
  }
  ::close(ready[1]);
  char byte = 0;
  if (::read(ready[0], &byte, 1) != 1) ADD_FAILURE() << "the child did not start";
  ::close(ready[0]);
  return child;
}

void EndChild(pid_t child) {
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
}

// This process and a copy of it are trusted; another program, another user's copy and a process
// that ended are not.
TEST(IsThisProgramOfThisUser, TrustsOnlyThisUsersCopies) {
  EXPECT_TRUE(IsThisProgramOfThisUser(::getpid()));
  const pid_t copy = RunningChild(false);
  EXPECT_TRUE(IsThisProgramOfThisUser(copy));
  EndChild(copy);
  EXPECT_FALSE(IsThisProgramOfThisUser(copy));
  EXPECT_FALSE(IsThisProgramOfThisUser(::getppid()));  // the shell or ctest that started the test
  EXPECT_FALSE(IsThisProgramOfThisUser(0));
  if (::geteuid() != 0) return;
  const pid_t other_user = RunningChild(true);
  EXPECT_FALSE(IsThisProgramOfThisUser(other_user));
  EndChild(other_user);
}

}  // namespace
}  // namespace varnholt
