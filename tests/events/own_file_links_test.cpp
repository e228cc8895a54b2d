// Links in the place of the program's own files, as the player meets them: the file a link
// points to stays byte for byte, the program works on, and the text box says once what it found
// and what it did (and, as for every lasting condition, again after a read has cleared it).
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <variant>

#include "core/journal.h"
#include "event_fixtures.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;
using testing::ProgramEvents;

// A file of the user's that a link points to: a waiting file of its own, with Ann's row.
const std::string kVictim =
    "\xEF\xBB\xBF"
    "first_seen,score,level,house,rank,player\r\n"
    "2024-01-02T03:04:05-05:00,850,3,Harkonnen,5,Ann\r\n";

int CountOf(const std::vector<std::string>& lines, std::string_view line) {
  return static_cast<int>(std::ranges::count(lines, line));
}

// The link is left, the folder held all the same: a second claim finds it held.
TEST(LockFileLink, IsLeftAsItIsAndTheTextBoxSaysSo) {
  ProgramEvents program({{"hs.dat", testing::OneGameHsFile()}, {"victim", kVictim}});
  fs::create_symlink(program.folder / "victim", program.folder / ".varnholt.lock");
  auto claim = ClaimGameFolder(program.folder.path());
  ASSERT_TRUE(std::holds_alternative<FolderLock>(claim));
  const FolderLock& lock = std::get<FolderLock>(claim);
  PublishContact(lock, "local-server", "varnholt-21495");
  program.Start();
  TellLockFile(lock, program.form1);
  EXPECT_EQ(CountOf(program.memo.lines, kLockLinkNote), 1);
  program.form1.FormActivate();  // reads clear the box: the line stays in it, once
  program.form1.ReadButClick();
  EXPECT_EQ(CountOf(program.memo.lines, kLockLinkNote), 1);
  EXPECT_TRUE(fs::is_symlink(program.folder / ".varnholt.lock"));
  EXPECT_EQ(program.folder.Read("victim"), kVictim);
  EXPECT_TRUE(std::holds_alternative<RunningCopy>(ClaimGameFolder(program.folder.path())));
}

// Rows wait while the journal cannot take them (a folder in its place). The file that the link
// at the waiting file's name points to is neither read (Ann's row never waits) nor written; the
// rows go into a file of the program's own in the link's place.
TEST(WaitingFileLink, IsReplacedAndTheFileItPointsToKept) {
  ProgramEvents program({{"hs.dat", testing::OneGameHsFile()}, {"victim", kVictim}});
  fs::create_directory(program.folder / "ScoreJournal.csv");
  fs::create_symlink("victim", program.folder / "ScoreJournalWaiting.csv");
  program.StartAndActivate();
  program.SettleJournal();
  EXPECT_TRUE(program.form1.FormCloseQuery());
  EXPECT_EQ(program.box.texts, std::vector<std::string>{});
  EXPECT_EQ(program.folder.Read("victim"), kVictim);
  EXPECT_FALSE(fs::is_symlink(program.folder / "ScoreJournalWaiting.csv"));
  EXPECT_EQ(program.folder.Read("ScoreJournalWaiting.csv"),
            "\xEF\xBB\xBF"
            "first_seen,score,level,house,rank,player\r\n"
            "2024-12-14T17:35:02+01:00,812,4,Harkonnen,5,Paul\r\n");
  EXPECT_EQ(CountOf(program.memo.appended, kWaitingLinkNote), 1);
}

// The archive's waiting file at the session's end, while "ScoreArc.txt" cannot be written: the
// file that a link at its name points to is neither taken in nor written; the run's games go into
// a file of the program's own in the link's place.
TEST(ArchiveWaitingFileLink, IsReplacedAndTheFileItPointsToKept) {
  const std::string victim = "0900|2|Atr|1|Ann\r\n";
  ProgramEvents program({{"hs.dat", testing::OneGameHsFile()},
                         {"ScoreArc.txt", "1000|3|Ord|2|Kim\r\n"},
                         {"victim", victim}});
  fs::permissions(program.folder / "ScoreArc.txt", fs::perms(0444));
  fs::create_symlink("victim", program.folder / "ScoreArcWaiting.txt");
  program.StartAndActivate();
  program.form1.SessionEnds();
  EXPECT_EQ(program.folder.Read("victim"), victim);
  EXPECT_FALSE(fs::is_symlink(program.folder / "ScoreArcWaiting.txt"));
  const std::string waiting = program.folder.Read("ScoreArcWaiting.txt");
  EXPECT_NE(waiting.find(std::string(testing::kOneGameArchiveLine) + "\r\n"), std::string::npos);
  EXPECT_EQ(waiting.find("Ann"), std::string::npos);
  EXPECT_EQ(CountOf(program.memo.lines, kArchiveWaitingLinkNote), 1);
}

// The number of a process that has ended.
int EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// Links at the waiting files' names to a file elsewhere: the start's clean-up of killed saves
// leaves alone what lies beside the file they point to, even when named as a leftover would be;
// the text box says once, in one line each, that the links were left.
TEST(WaitingFileLinks, LeadTheStartsCleanUpNowhere) {
  ProgramEvents program({{"hs.dat", testing::OneGameHsFile()}});
  const std::string leftover = ".notes.txt." + std::to_string(EndedProcess()) + ".0.tmp";
  fs::create_directory(program.folder / "elsewhere");
  program.folder.Write("elsewhere/notes.txt", "the user's notes");
  program.folder.Write("elsewhere/" + leftover, "the user's");
  fs::create_symlink("elsewhere/notes.txt", program.folder / "ScoreArcWaiting.txt");
  fs::create_symlink("elsewhere/notes.txt", program.folder / "ScoreJournalWaiting.csv");
  program.StartAndActivate();
  program.SettleJournal();
  program.form1.ReadButClick();
  EXPECT_EQ(program.folder.Read("elsewhere/" + leftover), "the user's");
  EXPECT_EQ(program.folder.Read("elsewhere/notes.txt"), "the user's notes");
  EXPECT_EQ(CountOf(program.memo.lines, kArchiveWaitingLinkNote), 1);
  EXPECT_TRUE(program.form1.FormCloseQuery());
  EXPECT_EQ(program.folder.Read("elsewhere/notes.txt"), "the user's notes");
}

}  // namespace
}  // namespace varnholt
