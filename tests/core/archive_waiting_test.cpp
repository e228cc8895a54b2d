#include "core/archive_waiting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/full_archive.h"
#include "fixtures.h"
#include "runtime/io_error.h"
#include "runtime/windows1252.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;
using testing::CrLfLines;
using testing::CrLfLinesOf;
using testing::Items;
using testing::RecordingTextBox;
using testing::TempFolder;

constexpr char kKim[] = "1000|3|Ord|2|Kim";
constexpr char kCy[] = " 900|1|Ord|2|Cy";
constexpr char kDefault[] = "1500|9|Atr|B|Kell Arno ";

std::vector<std::string> Told(const ScoreArchive& archive) {
  RecordingTextBox memo;
  StandingNotes notes;
  TellArchiveWaiting(archive, notes, memo);
  return memo.lines;
}

// Only lines that a read builds are games: empty lines, text, markup, binary, a NUL in a name, a
// lone CR and an overlong line stay out and are named once; the file keeps them, byte for byte,
// also after a save that holds its games.
TEST(ArchiveWaiting, TakesInOnlyArchiveLinesAndKeepsTheOthers) {
  TempFolder folder;
  folder.Write("ScoreArc.txt", CrLfLines({kKim}));
  const std::string waiting = CrLfLines({kCy, "", "hello world", "<script>"}) +
                              std::string("1000|3|Ord|2|K\0m\r\n", 19) + "\r\r\n" +
                              std::string(100, 'x') + "\r\n" + kDefault + "\r\nbin\x01\x1a\xff";
  folder.Write("ScoreArcWaiting.txt", waiting);
  ScoreArchive archive;
  LoadArchive(folder.path(), archive);
  EXPECT_EQ(Items(archive.lines), (std::vector<std::string>{kCy, kKim}));
  EXPECT_EQ(Told(archive),
            (std::vector<std::string>{
                "ScoreArcWaiting.txt holds 8 lines that are no game of Varnholt's, left in it as "
                "it stands: line 2 \"\" line 3 \"hello world\" line 4 \"<script>\" and more. Its "
                "games joined the archive; delete the file once nothing else in it is wanted",
                "1 game that an earlier run could not write to ScoreArc.txt is back, from "
                "ScoreArcWaiting.txt"}));

  RecordingTextBox memo;
  StandingNotes notes;
  ASSERT_TRUE(SaveArchive(folder.path(), archive, memo, notes));
  EXPECT_EQ(folder.Read("ScoreArc.txt"), CrLfLines({kCy, kKim}));
  EXPECT_EQ(folder.Read("ScoreArcWaiting.txt"), waiting);
}

// A run that could not read "ScoreArc.txt" has the default line in its list: the waiting file
// gets the run's games alone, and the next run takes in no placeholder as a game.
TEST(ArchiveWaiting, HoldsTheRunsGamesOnly) {
  TempFolder folder;
  fs::create_directory(folder / "ScoreArc.txt");
  ScoreArchive archive;
  LoadArchive(folder.path(), archive);
  ASSERT_EQ(Items(archive.lines), std::vector<std::string>{kDefault});
  AddReadLine(archive, kKim);
  KeepArchiveWaiting(folder.path(), archive);
  EXPECT_EQ(folder.Read("ScoreArcWaiting.txt"), CrLfLines({kKim}));

  folder.Write("ScoreArcWaiting.txt",
               CrLfLines({kDefault, kKim}));  // as an earlier version left it
  fs::remove(folder / "ScoreArc.txt");
  folder.Write("ScoreArc.txt", "");
  ScoreArchive next;
  LoadArchive(folder.path(), next);
  EXPECT_EQ(Items(next.lines), std::vector<std::string>{kKim});
}

// With "ScoreArc.txt" unreadable and the waiting file's name taken by a folder, the run's games
// wait in the user's data folder, under a name of the game folder; the next start there takes
// them in and says so, and its save removes the file.
TEST(ArchiveWaiting, WaitsInTheDataFolderWhenTheGameFolderHasNoPlace) {
  TempFolder folder;
  TempFolder data;
  fs::create_directory(folder / "ScoreArc.txt");
  fs::create_directory(folder / "ScoreArcWaiting.txt");
  const fs::path spare = SpareWaitingPath(data / "Varnholt", folder.path());
  EXPECT_EQ(spare, SpareWaitingPath(data / "Varnholt", folder / "."));
  EXPECT_NE(spare, SpareWaitingPath(data / "Varnholt", data.path()));
  ScoreArchive archive;
  archive.waiting.spare.path = spare;
  LoadArchive(folder.path(), archive);
  AddReadLine(archive, kKim);
  KeepArchiveWaiting(folder.path(), archive);
  EXPECT_EQ(data.Read(fs::relative(spare, data.path()).string()), CrLfLines({kKim}));
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"ScoreArc.txt", "ScoreArcWaiting.txt"}));
  fs::remove(folder / "ScoreArc.txt");

  ScoreArchive next;
  next.waiting.spare.path = spare;
  LoadArchive(folder.path(), next);
  EXPECT_EQ(Items(next.lines), (std::vector<std::string>{kKim, kDefault}));
  EXPECT_EQ(Told(next), std::vector<std::string>{"1 game that an earlier run could not write to "
                                                 "ScoreArc.txt is back, from " +
                                                 PathText(spare)});
  RecordingTextBox memo;
  StandingNotes notes;
  ASSERT_TRUE(SaveArchive(folder.path(), next, memo, notes));
  EXPECT_FALSE(fs::exists(spare));
  EXPECT_TRUE(fs::is_directory(folder / "ScoreArcWaiting.txt"));
}

// A waiting file of more games than the list has room for: the list fills, the error box says so
// once, "ScoreArc.txt" gets the list's most lines, and the file keeps every line. A game read
// then goes to the journal alone.
TEST(ArchiveWaiting, GamesThatFindTheListFullStayInTheFile) {
  TempFolder folder;
  std::string waiting;
  for (int i = 0; i < 40'000; ++i) waiting += "1000|1|Smg|0|P" + std::to_string(i) + "\r\n";
  folder.Write("ScoreArc.txt", CrLfLines({kKim}));
  folder.Write("ScoreArcWaiting.txt", waiting);
  ScoreArchive archive;
  EXPECT_THROW(LoadArchive(folder.path(), archive), ListError);
  EXPECT_FALSE(FullBoxDue(archive));
  EXPECT_EQ(archive.lines.Count(), ArchiveList::kMaxCount);
  EXPECT_EQ(archive.waiting.LeftOut(), 40'000 + 1 - ArchiveList::kMaxCount);
  EXPECT_EQ(AddReadLine(archive, kCy), LineAdded::kJournalOnly);
  EXPECT_EQ(AddReadLine(archive, kCy), LineAdded::kHeld);

  RecordingTextBox memo;
  StandingNotes notes;
  TellFullArchive(archive, notes, memo);
  EXPECT_EQ(memo.lines,
            std::vector<std::string>{
                "ScoreArc.txt is full (32767 lines): 1 game of this run only in ScoreJournal.csv, "
                "7234 games of a waiting file left in it. To archive new games again, close "
                "Varnholt and move ScoreArc.txt out of the game folder: the next start begins a "
                "new archive, and the journal keeps every game"});
  ASSERT_TRUE(SaveArchive(folder.path(), archive, memo, notes));
  EXPECT_EQ(CrLfLinesOf(folder.Read("ScoreArc.txt"))->size(), size_t{ArchiveList::kMaxCount});
  EXPECT_EQ(folder.Read("ScoreArcWaiting.txt"), waiting);
}

}  // namespace
}  // namespace varnholt
