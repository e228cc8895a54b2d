// The main window's events: the reads (on activation, by the button, by the read timer), the
// timed-read counter, the erase timer's arming, the interval menu and the erase switch.
#include "events/main_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/auto_erase.h"
#include "event_fixtures.h"
#include "runtime/io_error.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;
using testing::Joined;
using testing::OneGameHsFile;
using testing::ProgramEvents;

constexpr char kRankElevenLine[] = "11 Emperor              1500    0";
constexpr char kUpdateLine[] = "Last Data Update 12/14/24 5:35:02 PM";
constexpr char kNotYetLine[] = "Last Data Update  Not Yet 12/14/24 5:35:02 PM";
const std::string kSavedScores =
    testing::CrLfLines({"0  0 0", "1  0 0", "2  0 0", "3  0 0", "4  0 0", "5  812 812", "6  0 0",
                        "7  0 0", "8  0 0", "9  0 0", "10  0 0", "11  1500 0"});

class MainWindowEvents : public ::testing::Test {
 protected:
  void SetUp() override { program.Start(); }

  std::vector<std::string> ReadLines() const {
    return {program.memo.lines.begin(), program.memo.lines.begin() + 21};
  }

  ProgramEvents program{{{"hs.dat", OneGameHsFile()}}};
  MainWindow& form1 = program.form1;
};

TEST_F(MainWindowEvents, ActivationReadsWithoutTheRequestsSteps) {
  form1.FormActivate();
  const auto& lines = program.memo.lines;
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines[0], "File Read hs.dat 5:35:02 PM");
  EXPECT_EQ(lines[2], " 812 | 4 | Harkonnen |  5 Squad Leader      | Paul");
  EXPECT_EQ(lines[20], kRankElevenLine);
  EXPECT_TRUE(form1.Data().ScoresChanged);
  EXPECT_FALSE(program.folder.Exists("scores.txt"));
  EXPECT_TRUE(program.box.texts.empty());
}

TEST_F(MainWindowEvents, RequestSavesAChangedTableAndAddsTheStatusLines) {
  form1.ReadButClick();
  const std::vector<std::string> read = ReadLines();
  EXPECT_EQ(program.memo.lines, Joined(read, {kUpdateLine, "Number of timed reads 1"}));
  EXPECT_EQ(program.folder.Read("scores.txt"), kSavedScores);

  fs::remove(program.folder / "scores.txt");
  form1.ReadButClick();  // nothing new: no save, the same update time
  EXPECT_EQ(program.memo.lines, Joined(read, {kUpdateLine, "Number of timed reads 1"}));
  EXPECT_FALSE(program.folder.Exists("scores.txt"));
}

// The activation read's changes wait for a later save: at the latest the close's.
TEST_F(MainWindowEvents, RequestAfterTheActivationReadSavesNothing) {
  form1.FormActivate();
  form1.ReadButClick();
  EXPECT_FALSE(form1.Data().ScoresChanged);
  EXPECT_EQ(program.memo.lines.at(21), kUpdateLine);
  EXPECT_FALSE(program.folder.Exists("scores.txt"));
}

TEST_F(MainWindowEvents, RequestThatChangesNothingShowsNotYet) {
  program.folder.Write("hs.dat", testing::ImageBytes(HsImage{}));
  form1.ReadButClick();
  EXPECT_EQ(program.memo.lines.at(21), kNotYetLine);
  EXPECT_FALSE(program.folder.Exists("scores.txt"));
}

// The request goes on after a missing file, and saves on the flag of the read before it.
TEST_F(MainWindowEvents, RequestWithoutTheFileAddsThreeLines) {
  form1.FormActivate();
  fs::remove(program.folder / "hs.dat");
  form1.ReadButClick();
  EXPECT_EQ(program.memo.lines,
            Joined(ReadLines(), {"File HS.dat Not Found", kUpdateLine, "Number of timed reads 1"}));
  EXPECT_EQ(program.folder.Read("scores.txt"), kSavedScores);
}

TEST_F(MainWindowEvents, SaveThatFailsAddsPostFailBeforeTheStatusLines) {
  fs::create_directory(program.folder / "scores.txt");
  form1.Timer2.SetEnabled(false);
  form1.ReadButClick();
  EXPECT_EQ(program.memo.lines,
            Joined(ReadLines(), {"post fail", kUpdateLine, "Number of timed reads 1"}));
  // The erase timer is armed by the read itself, whatever the save after it does.
  EXPECT_TRUE(form1.Timer2.Enabled());
}

TEST_F(MainWindowEvents, OnlyACompletedReadArmsTheEraseTimer) {
  const std::pair<const char*, std::function<void()>> spoils[] = {
      {"no hs.dat", [&] { fs::remove(program.folder / "hs.dat"); }},
      {"hs.dat of 1099 bytes", [&] { program.folder.Write("hs.dat", std::string(1099, '\0')); }},
  };
  for (const auto& [what, spoil] : spoils) {
    SCOPED_TRACE(what);
    spoil();
    form1.Timer2.SetEnabled(false);
    form1.ReadButClick();
    EXPECT_FALSE(form1.Timer2.Enabled());
  }
  program.folder.Write("hs.dat", OneGameHsFile());
  form1.FormActivate();
  EXPECT_TRUE(form1.Timer2.Enabled());
}

TEST_F(MainWindowEvents, TimedReadsRaiseTheCounterUnlessTheyFail) {
  form1.ReadButClick();
  form1.ReadButClick();
  EXPECT_EQ(form1.Timer1.Tag, 1);  // the button does not count
  for (const char* counter_line : {"Number of timed reads 1", "Number of timed reads 2"}) {
    form1.Timer1Timer();
    EXPECT_EQ(program.memo.lines.size(), 23u);
    EXPECT_EQ(program.memo.lines.back(), counter_line);
  }
  EXPECT_EQ(form1.Timer1.Tag, 3);

  const std::vector<std::string> lines_before = program.memo.lines;
  program.folder.Write("hs.dat", std::string(1099, '\0'));
  form1.Timer1Timer();
  EXPECT_EQ(program.box.texts, std::vector<std::string>{"Read beyond end of file."});
  EXPECT_EQ(form1.Timer1.Tag, 3);
  EXPECT_EQ(program.memo.lines, lines_before);
}

TEST_F(MainWindowEvents, EraseTickDisarmsTheTimerAndErases) {
  form1.FormActivate();
  ASSERT_TRUE(program.timer2.running);
  form1.Timer2Timer();
  EXPECT_FALSE(form1.Timer2.Enabled());
  EXPECT_FALSE(program.timer2.running);
  EXPECT_EQ(program.memo.lines.back(), "Auto Erase game #5");
  EXPECT_EQ(program.folder.Read("hs.dat")[kEraseMarkOffset], kEraseMark);
}

// A full archive: every read runs to its end and arms the erase, and the error box says once in
// the run that the list took no more lines.
TEST(FullArchive, ReadsGoOnAndTheBoxComesOnce) {
  std::string full;
  for (int i = 0; i < ArchiveList::kMaxCount; ++i)
    full += "1000|1|Smg|0|P" + std::to_string(i) + "\r\n";
  ProgramEvents program({{"hs.dat", OneGameHsFile()}, {"ScoreArc.txt", full}});
  program.Start();
  for (int read = 0; read < 3; ++read) {
    program.form1.Timer2.SetEnabled(false);
    program.form1.ReadButClick();
    EXPECT_EQ(program.memo.lines.at(20), kRankElevenLine);
    EXPECT_TRUE(program.form1.Timer2.Enabled());
  }
  EXPECT_EQ(program.box.texts, std::vector<std::string>{"Unable to insert a line."});
  EXPECT_EQ(
      program.memo.lines.at(21).rfind(
          "ScoreArc.txt is full (32767 lines): 1 game of this run only in ScoreJournal.csv", 0),
      0u);
}

TEST_F(MainWindowEvents, EraseSwitchTurnsOverAndKeepsTheInterval) {
  EXPECT_TRUE(form1.AutoErase());
  form1.AutoErase1Click();
  EXPECT_FALSE(form1.AutoErase());
  form1.FormActivate();
  form1.Timer2Timer();
  EXPECT_EQ(program.folder.Read("hs.dat"), OneGameHsFile());
  form1.AutoErase1Click();
  EXPECT_TRUE(form1.AutoErase());
  EXPECT_EQ(form1.CheckedInterval(), kFiveMinutesItem);
}

TEST_F(MainWindowEvents, IntervalItemSetsTheTimerAndTheLabel) {
  const std::pair<int, const char*> expected[] = {
      {30000, "Reads every 30 sec"},      {60000, "Reads every minute"},
      {120000, "Reads every 2 minutes"},  {300000, "Reads every 5 minutes"},
      {600000, "Reads every 10 minutes"}, {1200000, "Reads every 20 minutes"},
  };
  for (int item = 0; item < std::ssize(kIntervalItems); ++item) {
    form1.IntervalClick(item);
    EXPECT_EQ(form1.CheckedInterval(), item);
    EXPECT_EQ(form1.Timer1.Interval(), expected[item].first);
    EXPECT_EQ(program.timer1.interval, expected[item].first);
    EXPECT_TRUE(form1.Timer1.Enabled());
    EXPECT_EQ(program.label.text, expected[item].second);
    EXPECT_TRUE(form1.AutoErase());
  }
}

// Choosing "5 min" right after the start changes only the label: the count goes on.
TEST_F(MainWindowEvents, FiveMinutesRightAfterStartKeepsTheRunningCount) {
  const int starts = program.timer1.starts;
  form1.IntervalClick(kFiveMinutesItem);
  EXPECT_EQ(program.timer1.starts, starts);
  EXPECT_EQ(program.label.text, "Reads every 5 minutes");
  form1.IntervalClick(kFiveMinutesItem + 1);
  EXPECT_EQ(program.timer1.starts, starts + 1);
}

// The error box shows a program error's text, and a plain text of the program's for any other
// error: never the standard library's wording.
TEST(ErrorGuard, ShowsPlainTexts) {
  namespace fs = std::filesystem;
  const auto text_of = [](auto error) {
    testing::RecordingErrorBox box;
    ErrorGuard guard(box);
    EXPECT_FALSE(guard.Run([&] { throw error; }));
    return box.texts.at(0);
  };
  EXPECT_EQ(text_of(InOutError(IoFailure::kDiskFull)), "Disk full.");
  EXPECT_EQ(text_of(std::bad_alloc()), "Out of memory.");
  EXPECT_EQ(text_of(std::length_error("basic_string::_M_create")), "Out of memory.");
  EXPECT_EQ(text_of(fs::filesystem_error("Cannot convert character sequence",
                                         std::make_error_code(std::errc::illegal_byte_sequence))),
            "Invalid filename.");
  EXPECT_EQ(text_of(fs::filesystem_error("cannot open", "x",
                                         std::make_error_code(std::errc::permission_denied))),
            "File access denied.");
  // The standard library's errno numbers are named as the system's own are.
  EXPECT_EQ(text_of(fs::filesystem_error("cannot remove", "x",
                                         std::make_error_code(std::errc::operation_not_permitted))),
            "File access denied.");
  EXPECT_EQ(text_of(std::system_error(std::error_code(1234, std::generic_category()))),
            "I/O error 1234.");
  EXPECT_EQ(text_of(std::range_error("wstring_convert::from_bytes")), "Invalid filename.");
  EXPECT_EQ(text_of(std::out_of_range("vector::_M_range_check")), "Range check error.");
  EXPECT_EQ(text_of(std::logic_error("anything")), "Internal error.");
}

TEST(Timer, RestartsOnlyForANewValue) {
  testing::RecordingTimerDevice device;
  Timer timer(device, 1000);
  EXPECT_TRUE(device.running);
  EXPECT_EQ(device.starts, 1);
  timer.SetInterval(1000);
  timer.SetEnabled(true);
  EXPECT_EQ(device.starts, 1);
  timer.SetInterval(1001);
  EXPECT_EQ(device.starts, 2);
  timer.SetEnabled(false);
  EXPECT_FALSE(device.running);
  timer.SetInterval(2000);  // a new interval of a stopped timer waits for it to be enabled
  EXPECT_EQ(device.starts, 2);
  timer.SetEnabled(true);
  EXPECT_EQ(device.starts, 3);
  EXPECT_EQ(device.interval, 2000);
}

}  // namespace
}  // namespace varnholt
