// The program's start and close: the loads before the first read, the files written at close,
// a close that fails, and events that come while an error box of the start is still open.
#include "events/program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "core/stats_page.h"
#include "event_fixtures.h"
#include "events/activation.h"
#include "events/folder_claim.h"
#include "events/session_end.h"
#include "runtime/file.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;
using testing::CrLfLines;
using testing::Items;
using testing::kDefaultArchiveLine;
using testing::kEmptySlotLine;
using testing::kOneGameArchiveLine;
using testing::OneGameHsFile;
using testing::ProgramEvents;
using Names = std::vector<std::string>;

// An archive file of more lines than the list holds.
std::string OverfullArchive() {
  std::string file;
  for (int i = 0; i <= ArchiveList::kMaxCount; ++i) file += std::to_string(i) + "|1|Ord|0|x\r\n";
  return file;
}

TEST(Program, StartsWithoutAnyFile) {
  ProgramEvents program;
  program.Start();
  EXPECT_EQ(program.memo.lines, Names{"File Scores.txt Not Found"});
  EXPECT_EQ(Items(program.form2.Archive().lines), Names{kDefaultArchiveLine});
  program.form1.FormActivate();
  EXPECT_EQ(program.memo.lines, (Names{"File Scores.txt Not Found", "File HS.dat Not Found"}));
  EXPECT_TRUE(program.box.texts.empty());
  EXPECT_TRUE(program.folder.Names().empty());
}

// The loaded table already holds the read game's score, so the read changes nothing.
TEST(Program, FirstReadComesAfterBothLoads) {
  ProgramEvents program({{"Scores.txt", CrLfLines({"5  900 700"})},
                         {"Scorearc.txt", CrLfLines({"1000|3|Ord|2|Kim"})},
                         {"hs.dat", OneGameHsFile()}});
  program.StartAndActivate();
  EXPECT_EQ(program.memo.lines.at(14), " 5 Squad Leader         900    700");
  EXPECT_EQ(Items(program.form2.Archive().lines),
            (Names{kEmptySlotLine, kOneGameArchiveLine, "1000|3|Ord|2|Kim"}));
  program.form1.ReadButClick();
  EXPECT_EQ(program.memo.lines.at(21), "Last Data Update  Not Yet 12/14/24 5:35:02 PM");
}

TEST(Program, CloseSavesEverything) {
  ProgramEvents program({{"hs.dat", OneGameHsFile()}});
  program.StartAndActivate();
  program.SettleJournal();
  EXPECT_TRUE(program.form1.FormCloseQuery());
  EXPECT_EQ(program.folder.Names(), (Names{"ScoreArc.txt", "ScoreJournal.csv", "ScoreRanks.txt",
                                           "ScoreStats.html", "hs.dat", "scores.txt"}));
  EXPECT_EQ(program.folder.Read("ScoreArc.txt"),
            CrLfLines({kEmptySlotLine, kOneGameArchiveLine, kDefaultArchiveLine}));
  EXPECT_TRUE(program.folder.Read("scores.txt")
                  .ends_with("5  812 812\r\n6  0 0\r\n7  0 0\r\n"
                             "8  0 0\r\n9  0 0\r\n10  0 0\r\n"
                             "11  1500 0\r\n"));
  EXPECT_TRUE(program.box.texts.empty());
}

// The journal and the page at close: the page after the report, its failure shown, and the
// close done all the same.
TEST(Program, CloseWritesThePageLastAndItsFailureKeepsNothingOpen) {
  ProgramEvents program({{"hs.dat", OneGameHsFile()}, {"ScoreStats.html", "an older page"}});
  fs::permissions(program.folder / "ScoreStats.html", fs::perms(0444));
  program.StartAndActivate();
  EXPECT_TRUE(program.form1.FormCloseQuery());
  EXPECT_EQ(program.box.texts, Names{"File access denied."});
  EXPECT_TRUE(program.folder.Exists("ScoreRanks.txt"));
  EXPECT_EQ(program.folder.Read("ScoreStats.html"), "an older page");

  fs::permissions(program.folder / "ScoreStats.html", fs::perms(0644));
  EXPECT_TRUE(program.form1.FormCloseQuery());
  EXPECT_TRUE(program.folder.Read("ScoreStats.html").starts_with("<!DOCTYPE html>"));
}

TEST(Program, ReadStampsItsGamesAndTheStartCompletesTheJournal) {
  ProgramEvents program({{"Scorearc.txt", CrLfLines({"1000|3|Ord|2|Kim", kDefaultArchiveLine})}});
  program.StartAndActivate();  // no "hs.dat": no game added, the journal is not read
  EXPECT_FALSE(program.folder.Exists("ScoreJournal.csv"));
  program.SettleJournal();
  const std::string start =
      "\xEF\xBB\xBF"
      "first_seen,score,level,house,rank,player\r\n";
  EXPECT_EQ(program.folder.Read("ScoreJournal.csv"), start + ",1000,3,Ordos,2,Kim\r\n");

  program.folder.Write("hs.dat", OneGameHsFile());
  program.form1.ReadButClick();
  EXPECT_EQ(program.folder.Read("ScoreJournal.csv"),
            start + ",1000,3,Ordos,2,Kim\r\n2024-12-14T17:35:02+01:00,812,4,Harkonnen,5,Paul\r\n");
}

TEST(Program, StatisticsWritesThePageAndOpensIt) {
  ProgramEvents program({{"hs.dat", OneGameHsFile()}});
  program.StartAndActivate();
  program.form1.StatisticsClick();
  const fs::path page = fs::absolute(program.folder / "ScoreStats.html");
  EXPECT_EQ(program.browser.opened, std::vector<fs::path>{page});
  EXPECT_NE(program.folder.Read("ScoreStats.html").find("<td>Paul</td>"), std::string::npos);

  fs::remove(program.folder / "ScoreStats.html");
  fs::create_directory(program.folder / "ScoreStats.html");  // a folder in the page's place
  program.form1.StatisticsClick();
  EXPECT_EQ(program.box.texts.size(), 1u);
  EXPECT_EQ(program.browser.opened.size(), 1u);
}

// The page that a reading of the whole journal gives, written over the page in the folder; the
// page that was there.
std::pair<std::string, std::string> PageAndWholeJournalsPage(ProgramEvents& program) {
  std::string page = program.folder.Read("ScoreStats.html");
  WriteStatsPage(program.folder.path(), program.form2.Archive().lines,
                 *UtcSecondsOfIso("2024-12-14T17:35:02+01:00"));
  return {std::move(page), program.folder.Read("ScoreStats.html")};
}

// Statistics while a journal of 2 MB is read in steps: the page waits for the reading's end and
// is opened then, once; it and the close's page, after a read appended a row, are those of the
// journal read whole.
TEST(Program, StatisticsWaitsForTheJournalsReadingAndThePagesAreTheWholeJournals) {
  std::string journal =
      "\xEF\xBB\xBF"
      "first_seen,score,level,house,rank,player\r\n";
  for (int i = 0; journal.size() < 2 << 20; ++i) {
    journal += "20" + std::to_string(10 + i % 15) + "-0" + std::to_string(1 + i % 9) +
               "-01T00:00:00Z," + std::to_string(i % 3000) + "," + std::to_string(i % 11) +
               ",Ordos,0,P" + std::to_string(i) + "\r\n";
  }
  ProgramEvents program({{"ScoreJournal.csv", journal}});
  program.StartAndActivate();
  program.form1.CompleteJournal();  // the reading's first step
  program.form1.StatisticsClick();
  EXPECT_FALSE(program.folder.Exists("ScoreStats.html"));
  EXPECT_GE(program.RunJournalSteps(), 4);
  EXPECT_EQ(program.browser.opened.size(), 1u);
  auto [page, whole] = PageAndWholeJournalsPage(program);
  EXPECT_NE(page.find("in the journal, "), std::string::npos);
  EXPECT_EQ(page, whole);

  program.folder.Write("hs.dat", OneGameHsFile());
  program.form1.ReadButClick();
  program.RunJournalSteps();
  EXPECT_TRUE(program.form1.FormCloseQuery());
  std::tie(page, whole) = PageAndWholeJournalsPage(program);
  EXPECT_NE(page.find("2024-12-14"), std::string::npos);  // Paul's row, of this run
  EXPECT_EQ(page, whole);
  EXPECT_EQ(program.browser.opened.size(), 1u);
}

TEST(Program, FailedCloseKeepsWhatItsEarlierStepsDid) {
  ProgramEvents program(
      {{"hs.dat", OneGameHsFile()}, {"ScoreArc.txt", CrLfLines({kDefaultArchiveLine})}});
  fs::permissions(program.folder / "ScoreArc.txt", fs::perms(0444));
  program.StartAndActivate();

  EXPECT_FALSE(program.form1.FormCloseQuery());
  EXPECT_EQ(program.box.texts, Names{"File access denied."});
  EXPECT_EQ(program.folder.Names(), (Names{"ScoreArc.txt", "hs.dat", "scores.txt"}));
  EXPECT_EQ(program.folder.Read("ScoreArc.txt"), CrLfLines({kDefaultArchiveLine}));

  fs::permissions(program.folder / "ScoreArc.txt", fs::perms(0644));
  EXPECT_TRUE(program.form1.FormCloseQuery());
  EXPECT_TRUE(program.folder.Exists("ScoreRanks.txt"));
}

// A rank table that cannot be saved, for whatever reason, does not keep the program open.
TEST(Program, CloseGoesOnAfterAFailedRankTableSave) {
  ProgramEvents program({{"hs.dat", OneGameHsFile()}});
  fs::create_directory(program.folder / "scores.txt");
  program.StartAndActivate();
  EXPECT_TRUE(program.form1.FormCloseQuery());
  EXPECT_EQ(program.memo.lines.back(), "post fail");
  EXPECT_TRUE(program.folder.Exists("ScoreArc.txt"));
  EXPECT_TRUE(program.folder.Exists("ScoreRanks.txt"));
  EXPECT_TRUE(program.box.texts.empty());
}

// An archive that was not read whole is left as it is: saving what was read would cut it.
TEST(Program, CloseLeavesAnArchiveThatWasNotReadWhole) {
  const std::string archive = OverfullArchive();
  ProgramEvents program({{"hs.dat", OneGameHsFile()}, {"ScoreArc.txt", archive}});
  program.Start();
  EXPECT_EQ(program.box.texts, Names{"Unable to insert a line."});
  EXPECT_TRUE(program.form1.FormCloseQuery());
  EXPECT_EQ(program.memo.lines.back(), "ScoreArc.txt not saved: it was not read whole");
  EXPECT_EQ(program.folder.Read("ScoreArc.txt"), archive);
  EXPECT_TRUE(program.folder.Exists("ScoreRanks.txt"));
  EXPECT_TRUE(program.folder.Exists("scores.txt"));
}

// One wrong character costs its own record: the load goes on past it, and the close writes every
// other record back.
TEST(Program, BadNumberInTheRankTableCostsItsRecordOnly) {
  std::vector<std::string> records = {"0  350 120", "1  75 75", "2  39O 120", "3  960 390",
                                      "4  0 0",     "5  0 0",   "6  0 0",     "7  0 0",
                                      "8  0 0",     "9  0 0",   "10  0 0",    "11  1500 875"};
  ProgramEvents program({{"Scores.txt", CrLfLines(records)}});
  program.Start();
  EXPECT_EQ(program.box.texts, Names{"Invalid numeric input."});
  EXPECT_TRUE(program.form1.FormCloseQuery());
  records[2] = "2  0 0";
  EXPECT_EQ(program.folder.Read("Scores.txt"), CrLfLines(records));
}

// While the start's error box waits for the user, the timers tick: the read and the erase find
// both windows, and nothing replaces the archive file before it has been loaded.
TEST(Program, TicksWhileAStartErrorBoxIsOpenAreSafe) {
  const std::string archive = CrLfLines({"1000|3|Ord|2|Kim"});
  const std::string games =
      testing::ImageBytes(testing::MakeImage({{}, {}, {}, {}, {5, 1, 4, 812, "Paul"}}));
  ProgramEvents program(
      {{"Scores.txt", "x y z\r\n"}, {"ScoreArc.txt", archive}, {"hs.dat", games}});
  program.box.while_open = [&] {
    program.form1.Timer1Timer();
    program.form1.Timer2Timer();
  };
  program.Start();
  EXPECT_EQ(program.box.texts, Names{"Invalid numeric input."});
  EXPECT_EQ(program.folder.Read("ScoreArc.txt"), archive);
  EXPECT_EQ(program.folder.Read("hs.dat"), games);
  EXPECT_EQ(Items(program.form2.Archive().lines),
            (Names{kEmptySlotLine, kOneGameArchiveLine, "1000|3|Ord|2|Kim"}));
  EXPECT_TRUE(program.form2.Archive().loaded);
}

// The end of the session while the archive cannot be written: the program ends without a box, the
// archive's lines wait beside it, and the next start takes them in and says so, though "hs.dat"
// no longer holds the game; its first save of the archive holds them and removes the waiting file.
TEST(SessionEnd, GamesThatCannotBeSavedWaitForTheNextRun) {
  ProgramEvents program(
      {{"hs.dat", OneGameHsFile()}, {"ScoreArc.txt", CrLfLines({"1000|3|Ord|2|Kim"})}});
  fs::permissions(program.folder / "ScoreArc.txt", fs::perms(0444));
  program.StartAndActivate();
  program.form1.SessionEnds();
  EXPECT_TRUE(program.box.texts.empty());
  EXPECT_EQ(program.folder.Read("ScoreArcWaiting.txt"),
            CrLfLines({kEmptySlotLine, kOneGameArchiveLine}));  // the run's own lines
  EXPECT_EQ(program.folder.Read("ScoreArc.txt"), CrLfLines({"1000|3|Ord|2|Kim"}));

  fs::permissions(program.folder / "ScoreArc.txt", fs::perms(0644));
  fs::remove(program.folder / "hs.dat");
  ProgramEvents next;
  for (const auto& entry : fs::directory_iterator(program.folder.path())) {
    fs::copy(entry.path(), next.folder / entry.path().filename().string());
  }
  next.StartAndActivate();
  EXPECT_EQ(std::ranges::count(next.memo.lines,
                               "2 games that an earlier run could not write to ScoreArc.txt are "
                               "back, from ScoreArcWaiting.txt"),
            1);
  EXPECT_TRUE(next.form1.FormCloseQuery());
  EXPECT_EQ(next.folder.Read("ScoreArc.txt"),
            CrLfLines({kEmptySlotLine, kOneGameArchiveLine, "1000|3|Ord|2|Kim"}));
  EXPECT_FALSE(next.folder.Exists("ScoreArcWaiting.txt"));
}

// A session that ends again before the archive can be written keeps the earlier run's games too.
TEST(SessionEnd, WaitingLinesOfAnEarlierRunStayWhenTheArchiveStillCannotBeWritten) {
  ProgramEvents program({{"hs.dat", OneGameHsFile()},
                         {"ScoreArc.txt", CrLfLines({"1000|3|Ord|2|Kim"})},
                         {"ScoreArcWaiting.txt", CrLfLines({" 900|2|Atr|1|Ann"})}});
  fs::permissions(program.folder / "ScoreArc.txt", fs::perms(0444));
  program.StartAndActivate();
  program.form1.SessionEnds();
  EXPECT_EQ(program.folder.Read("ScoreArcWaiting.txt"),
            CrLfLines({kEmptySlotLine, kOneGameArchiveLine, " 900|2|Atr|1|Ann"}));
}

// A request before the main loop runs waits for it; from the request on no box shows; the close
// sequence runs once.
TEST(SessionEnd, WaitsForTheMainLoopSilencesTheBoxesAndSavesOnce) {
  ProgramEvents program({{"Scores.txt", "x y z\r\n"}, {"hs.dat", OneGameHsFile()}});
  SessionEnd session(program.form1, program.guard);
  program.box.while_open = [&] { EXPECT_FALSE(session.Request()); };
  program.Start();
  EXPECT_EQ(program.box.texts, Names{"Invalid numeric input."});
  program.folder.Write("ScoreStats.html", "");
  fs::permissions(program.folder / "ScoreStats.html", fs::perms(0444));
  program.form1.FormActivate();
  program.form1.StatisticsClick();  // "File access denied", in no box
  EXPECT_TRUE(session.LoopStarts());
  session.Save();
  EXPECT_EQ(program.box.texts, Names{"Invalid numeric input."});
  EXPECT_TRUE(program.folder.Exists("ScoreArc.txt"));
  fs::remove(program.folder / "ScoreRanks.txt");
  session.Save();
  EXPECT_FALSE(program.folder.Exists("ScoreRanks.txt"));
}

TEST(Program, StartRemovesWhatKilledSavesLeftBehind) {
  const std::string leftover = ".ScoreArc.txt." + std::to_string(CurrentProcessId()) + ".0.tmp";
  ProgramEvents program({{leftover, "half an archive"}});
  program.Start();
  EXPECT_FALSE(program.folder.Exists(leftover));
}

// A second claim of a held folder finds the running copy and what it published; once the copy
// ends, the folder is free again, and its word is gone with it.
TEST(ClaimGameFolder, FindsTheRunningCopyUntilItEnds) {
  testing::TempFolder folder;
  auto first = ClaimGameFolder(folder.path());
  ASSERT_TRUE(std::holds_alternative<FolderLock>(first));
  EXPECT_EQ(std::get<FolderLock>(first).state(), FolderLock::State::kHeld);
  PublishContact(std::get<FolderLock>(first), "window", "12 34");

  const auto second = ClaimGameFolder(folder.path());
  ASSERT_TRUE(std::holds_alternative<RunningCopy>(second));
  const RunningCopy& running = std::get<RunningCopy>(second);
  EXPECT_EQ(running.folder, folder.path().lexically_normal());
  EXPECT_EQ(std::get<RunningCopy>(ClaimGameFolder(folder / "")).folder,
            folder.path().lexically_normal());
  EXPECT_EQ(running.AddressOf("window"), "12 34");
  EXPECT_EQ(running.AddressOf("local-server"), std::nullopt);

  first = FolderLock();
  const auto third = ClaimGameFolder(folder.path());
  ASSERT_TRUE(std::holds_alternative<FolderLock>(third));
  EXPECT_EQ(std::get<FolderLock>(third).state(), FolderLock::State::kHeld);
  const auto fourth = ClaimGameFolder(folder.path());
  ASSERT_TRUE(std::holds_alternative<RunningCopy>(fourth));
  EXPECT_EQ(std::get<RunningCopy>(fourth).contact, "");
}

// Where no lock can be had, the program does not work on the folder unguarded: the start is
// told so, with the folder's name.
TEST(ClaimGameFolder, WithoutALockTheProgramDoesNotRun) {
  testing::TempFolder folder;
  const auto claim = ClaimGameFolder(folder / "no such folder");
  ASSERT_TRUE(std::holds_alternative<RunningCopy>(claim));
  EXPECT_TRUE(std::get<RunningCopy>(claim).unguarded);
  EXPECT_EQ(std::get<RunningCopy>(claim).folder, folder / "no such folder");
}

TEST(ArchiveWindowEvents, RefreshesTheSummaryOnActivationClickAndClose) {
  ProgramEvents program;
  program.Start();
  ArchiveList& lines = program.form2.Archive().lines;
  const std::pair<const char*, void (ArchiveWindow::*)()> events[] = {
      {"1200|4|Atr|5|Ben", &ArchiveWindow::FormActivate},
      {"0300|2|Har|3|Ann", &ArchiveWindow::FormClick},
      {"0300|2|Har|3|ANN", &ArchiveWindow::FormCloseQuery},
  };
  // The default line, with which the list starts, is no game.
  const char* summaries[] = {"Atr 1  Har 0 Ord 0 Tot 1", "Atr 1  Har 1 Ord 0 Tot 2",
                             "Atr 1  Har 1 Ord 0 Tot 2"};
  for (size_t i = 0; i < std::size(events); ++i) {
    lines.Add(events[i].first);
    (program.form2.*events[i].second)();
    EXPECT_EQ(program.summary.text, summaries[i]);
  }
}

TEST(ActivationRule, CountsMovesBetweenTheProgramsOwnWindows) {
  int main_reads = 0;
  int refreshes = 0;
  const int main_window = 0;
  const int archive_window = 0;
  const int message_box = 0;
  ActivationRule rule;
  rule.Register(&main_window, [&] { ++main_reads; });
  rule.Register(&archive_window, [&] { ++refreshes; });
  const std::pair<const void*, std::pair<int, int>> steps[] = {
      {&main_window, {1, 0}},     // first showing
      {nullptr, {1, 0}},          // off to another program...
      {&main_window, {1, 0}},     // ...and back
      {&archive_window, {1, 1}},  // to the archive window
      {&message_box, {1, 1}},     // an error box over it, closed again
      {&archive_window, {1, 1}},  //
      {&main_window, {2, 1}},     // back to the main window
  };
  for (const auto& [window, counts] : steps) {
    rule.ActiveWindowChanged(window);
    EXPECT_EQ(std::pair(main_reads, refreshes), counts);
  }
}

}  // namespace
}  // namespace varnholt
