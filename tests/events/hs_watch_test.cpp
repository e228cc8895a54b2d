// Reads that follow the game's writes: a reported change of "hs.dat" makes one read request once
// the file is quiet, the erase's own write makes none, a read never waits for a file just
// written, and the close takes in a game written since the last read.
#include "events/hs_watch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "core/auto_erase.h"
#include "core/hs_file.h"
#include "event_fixtures.h"

namespace varnholt {
namespace {

using testing::ImageBytes;
using testing::MakeImage;
using testing::ProgramEvents;

constexpr char kEraseLine[] = "Auto Erase game #5";
const HsImage kFiveGames = MakeImage({{9, 0, 7, 1900, "Ann"},
                                      {8, 1, 6, 1700, "Bob"},
                                      {7, 2, 5, 1500, "Cy"},
                                      {6, 0, 4, 1300, "Dee"},
                                      {5, 1, 3, 1100, "Eve"}});
// The game that ends next: better than the fifth slot, so the game puts it in the list.
const HsImage kNextGame = MakeImage({{9, 0, 7, 1900, "Ann"},
                                     {8, 1, 6, 1700, "Bob"},
                                     {7, 2, 5, 1500, "Cy"},
                                     {6, 0, 4, 1300, "Dee"},
                                     {6, 2, 4, 1200, "Fay"}});
constexpr char kNextGameLine[] = "1200|4|Ord|6|Fay";

class HsWatchEvents : public ::testing::Test {
 protected:
  void SetUp() override { program.StartAndActivate(); }

  // The game writes its file; the folder watch reports it `reports` times.
  void GameWrites(const HsImage& image, int reports = 1) {
    program.folder.Write("hs.dat", ImageBytes(image));
    for (int i = 0; i < reports; ++i) form1.HsChanged();
  }
  int ReadsShown() const {
    return static_cast<int>(std::ranges::count_if(
        program.memo.lines, [](const std::string& line) { return line.starts_with("File Read"); }));
  }

  ProgramEvents program{{{"hs.dat", ImageBytes(kFiveGames)}}};
  MainWindow& form1 = program.form1;
};

TEST_F(HsWatchEvents, WatchesTheGameFolderFromTheStart) {
  EXPECT_EQ(program.folder_watch.watched, std::vector{program.folder.path()});
}

// Three reports of one write: the quiet wait starts anew with each, and one tick reads.
TEST_F(HsWatchEvents, ManyReportsOfOneWriteMakeOneReadRequest) {
  program.memo.lines.clear();
  GameWrites(kNextGame, 3);
  EXPECT_TRUE(program.quiet_timer.running);
  EXPECT_EQ(program.quiet_timer.interval, kQuietPeriod.count());
  EXPECT_EQ(program.quiet_timer.starts, 3);
  EXPECT_TRUE(program.memo.lines.empty());
  form1.QuietTimerTick();
  EXPECT_FALSE(program.quiet_timer.running);
  ASSERT_EQ(program.memo.lines.size(), 23u);
  EXPECT_EQ(program.memo.lines.back(), "Number of timed reads 1");  // a request, not a timed read
  EXPECT_EQ(form1.Timer1.Tag, 1);                                   // and not counted as one
  EXPECT_EQ(std::ranges::count(testing::Items(program.form2.Archive().lines), kNextGameLine), 1);
  EXPECT_TRUE(program.folder.Exists("scores.txt"));  // the table changed: saved
  form1.QuietTimerTick();                            // nothing waits
  EXPECT_EQ(ReadsShown(), 1);
}

TEST_F(HsWatchEvents, TheErasesOwnWriteStartsNoRead) {
  form1.Timer2Timer();
  ASSERT_EQ(program.memo.lines.back(), kEraseLine);
  ASSERT_EQ(program.folder.Read("hs.dat")[kEraseMarkOffset], kEraseMark);
  form1.HsChanged();
  form1.QuietTimerTick();
  EXPECT_EQ(program.memo.lines.back(), kEraseLine);
  EXPECT_FALSE(program.timer2.running);

  GameWrites(kNextGame);  // the next real change is read
  form1.QuietTimerTick();
  EXPECT_EQ(program.memo.lines.at(6), "1200 | 4 |  Ordos    |  6 Outpost Commander | Fay");
  EXPECT_TRUE(program.timer2.running);
}

TEST_F(HsWatchEvents, AFileThatAppearsIsRead) {
  ProgramEvents empty;
  empty.StartAndActivate();
  ASSERT_EQ(empty.memo.lines.back(), kHsNotFoundLine);
  empty.folder.Write("hs.dat", ImageBytes(kFiveGames));
  empty.form1.HsChanged();
  empty.form1.QuietTimerTick();
  EXPECT_EQ(empty.memo.lines.front(), "File Read hs.dat 5:35:02 PM");
  EXPECT_TRUE(empty.timer2.running);
}

// A click, a tick of Timer1 and a reported change right after the game wrote: each returns at
// once with nothing read, and one read request, counted as the timed read, follows once the
// file is quiet.
TEST_F(HsWatchEvents, NoReadWaitsForAFileJustWritten) {
  program.memo.lines.clear();
  program.folder.WriteNow("hs.dat", ImageBytes(kNextGame));
  form1.ReadButClick();
  form1.Timer1Timer();
  form1.HsChanged();
  EXPECT_TRUE(program.memo.lines.empty());
  EXPECT_EQ(form1.Timer1.Tag, 1);
  ASSERT_TRUE(program.quiet_timer.running);
  while (program.quiet_timer.running) {
    std::this_thread::sleep_for(std::chrono::milliseconds(program.quiet_timer.interval));
    form1.QuietTimerTick();
  }
  EXPECT_EQ(ReadsShown(), 1);
  EXPECT_EQ(program.memo.lines.back(), "Number of timed reads 1");
  EXPECT_EQ(form1.Timer1.Tag, 2);
  EXPECT_EQ(form1.Data().HsBuffer, kNextGame);
}

TEST_F(HsWatchEvents, AFolderThatCannotBeWatchedLeavesTimedReads) {
  ProgramEvents share{{{"hs.dat", ImageBytes(kFiveGames)}}};
  share.folder_watch.refusal = kWatchNetworkShare;
  share.StartAndActivate();
  const std::string note = "hs.dat is read on the timer only: " + std::string(kWatchNetworkShare);
  EXPECT_EQ(share.memo.lines.back(), note);  // said again below the read
  share.form1.Timer1Timer();
  EXPECT_EQ(share.memo.lines.at(21), note);
  EXPECT_EQ(share.memo.lines.back(), "Number of timed reads 1");

  form1.WatchLost(kWatchFolderGone);
  EXPECT_EQ(program.memo.lines.back(),
            "hs.dat is read on the timer only: " + std::string(kWatchFolderGone));
}

TEST_F(HsWatchEvents, TheCloseTakesInAGameWrittenSinceTheLastRead) {
  form1.Timer2Timer();  // the erase: the close must not arm it again
  program.folder.Write("hs.dat", ImageBytes(kNextGame));
  ASSERT_TRUE(form1.FormCloseQuery());
  const auto archived = testing::CrLfLinesOf(program.folder.Read("ScoreArc.txt"));
  ASSERT_TRUE(archived);
  EXPECT_EQ(std::ranges::count(*archived, kNextGameLine), 1);
  EXPECT_FALSE(program.timer2.running);
  EXPECT_TRUE(program.box.texts.empty());
}

// A file that is gone, or cut short, at the close: the close goes on as without it.
TEST_F(HsWatchEvents, AMissingOrShortFileChangesNothingOfTheClose) {
  for (const std::string& bytes : {std::string(), ImageBytes(kNextGame).substr(0, 600)}) {
    std::filesystem::remove(program.folder / "hs.dat");
    if (!bytes.empty()) program.folder.Write("hs.dat", bytes);
    const size_t lines = program.memo.lines.size();
    EXPECT_TRUE(form1.FormCloseQuery());
    EXPECT_EQ(program.memo.lines.size(), lines);
    EXPECT_TRUE(program.box.texts.empty());
  }
}

}  // namespace
}  // namespace varnholt
