// The journal and the statistics page through the program's events, as a player meets them:
// the journal may fail, the scores may not; what a spreadsheet saved is kept; the first read
// never waits for the journal; names are kept from spreadsheets' formulas and in UTF-8; the
// page stays small and comes in bounded time whatever the journal holds.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "event_fixtures.h"
#include "without_root.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;
using testing::CrLfLines;
using testing::ImageBytes;
using testing::MakeImage;
using testing::NamedFile;
using testing::ProgramEvents;
using Names = std::vector<std::string>;

constexpr char kStamp[] = "2024-12-14T17:35:02+01:00";
const std::string kStart =
    "\xEF\xBB\xBF"
    "first_seen,score,level,house,rank,player\r\n";
const std::string kAnnRow = "2024-01-02T03:04:05-05:00,850,3,Harkonnen,5,Ann\r\n";
const std::string kPaulRow = std::string(kStamp) + ",812,4,Harkonnen,5,Paul\r\n";
const std::string kEveRow = std::string(kStamp) + ",850,7,Harkonnen,6,Eve\r\n";
const std::string kGames =
    ImageBytes(MakeImage({{5, 1, 4, 812, "Paul"}, {}, {}, {}, {6, 1, 7, 850, "Eve"}}));
const std::string kArchive = CrLfLines({" 850|3|Har|5|Ann", testing::kDefaultArchiveLine});

// The files of a folder, to start the next run of the program with.
std::vector<NamedFile> FilesOf(const testing::TempFolder& folder) {
  std::vector<NamedFile> files;
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    if (entry.is_regular_file()) {
      const std::string name = entry.path().filename().string();
      files.emplace_back(name, folder.Read(name));
    }
  }
  return files;
}

// The program's life: the start, the journal's steps after the first read is shown, a read
// request, the erase tick and the close; whether the close completed.
bool RunProgram(ProgramEvents& program) {
  program.StartAndActivate();
  program.SettleJournal();
  program.form1.ReadButClick();
  program.form1.Timer2Timer();
  return program.form1.FormCloseQuery();
}

bool FifthSlotErased(const testing::TempFolder& folder) {
  const std::string bytes = folder.Read("hs.dat");
  return bytes.size() == kGames.size() && bytes[4 * kSlotSize + kHouseOffset] == 3 &&
         bytes.substr(0, 4 * kSlotSize) == kGames.substr(0, 4 * kSlotSize);
}

int CountOf(const std::vector<std::string>& lines, std::string_view start) {
  return static_cast<int>(std::ranges::count_if(
      lines, [&](const std::string& line) { return line.starts_with(start); }));
}

enum class Odd { kReadOnly, kFolder, kFifo, kLinkToNull, kHuge };

struct OddCase {
  const char* what;
  Odd odd;
  const char* note;  // the start of the text box's line
};

class JournalThatCannotBeWritten : public ::testing::TestWithParam<OddCase> {};

// No error box, the erase and the close done; the text box says it once; the dated rows wait in
// the waiting file, and the next run, with a journal again, appends them with their dates.
TEST_P(JournalThatCannotBeWritten, StopsNoReadNoEraseNoClose) {
  const fs::perms null_mode = fs::status("/dev/null").permissions();
  ProgramEvents program({{"hs.dat", kGames}, {"ScoreArc.txt", kArchive}});
  const fs::path journal = program.folder / "ScoreJournal.csv";
  switch (GetParam().odd) {
    case Odd::kReadOnly:
      program.folder.Write("ScoreJournal.csv", kStart + kAnnRow);
      fs::permissions(journal, fs::perms(0444));
      break;
    case Odd::kFolder:
      fs::create_directory(journal);
      break;
    case Odd::kFifo:
      ASSERT_EQ(::mkfifo(journal.c_str(), 0644), 0);
      break;
    case Odd::kLinkToNull:
      fs::create_symlink("/dev/null", journal);
      break;
    case Odd::kHuge:  // 3 GB of nothing, which takes no room on the disk
      program.folder.Write("ScoreJournal.csv", kStart + kAnnRow);
      fs::resize_file(journal, uintmax_t{3} << 30);
      break;
  }
  EXPECT_TRUE(RunProgram(program));
  EXPECT_EQ(program.box.texts, Names{});
  EXPECT_TRUE(FifthSlotErased(program.folder));
  EXPECT_EQ(CountOf(program.memo.lines, "ScoreJournal.csv"), 1);
  EXPECT_EQ(CountOf(program.memo.lines, GetParam().note), 1) << program.memo.lines.back();
  EXPECT_EQ(program.folder.Read("ScoreJournalWaiting.csv"), kStart + kPaulRow + kEveRow);
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  // The link itself goes, never what it leads to: a mode set through it would be set on
  // /dev/null for the whole machine.
  if (GetParam().odd == Odd::kReadOnly) fs::permissions(journal, fs::perms(0644));
  fs::remove(journal);
  EXPECT_EQ(fs::status("/dev/null").permissions(), null_mode);
  ProgramEvents next(FilesOf(program.folder));
  next.folder.Write("ScoreJournal.csv", kStart + kAnnRow);
  next.StartAndActivate();
  next.SettleJournal();
  EXPECT_EQ(next.folder.Read("ScoreJournal.csv"), kStart + kAnnRow + kPaulRow + kEveRow);
  EXPECT_FALSE(next.folder.Exists("ScoreJournalWaiting.csv"));
  EXPECT_EQ(CountOf(next.memo.lines, "ScoreJournal.csv"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JournalThatCannotBeWritten,
    ::testing::Values(
        OddCase{"ReadOnly", Odd::kReadOnly,
                "ScoreJournal.csv in use or read-only (File access denied): 2 rows wait; close it "
                "elsewhere"},
        OddCase{"Folder", Odd::kFolder, "ScoreJournal.csv is not a file: 2 rows wait"},
        OddCase{"Fifo", Odd::kFifo, "ScoreJournal.csv is not a file: 2 rows wait"},
        OddCase{"LinkToNull", Odd::kLinkToNull, "ScoreJournal.csv is not a file: 2 rows wait"},
        OddCase{"Huge", Odd::kHuge,
                "ScoreJournal.csv is over 256 MB: 2 rows wait; rename it to start anew"}),
    [](const auto& test) { return std::string(test.param.what); });

// Run as root, the folder and its files become those of the user "nobody", as whom the program
// then runs (RunWithoutRoot).
void GiveToNobody(const fs::path& folder) {
  if (::geteuid() != 0) return;
  for (const auto& entry : fs::directory_iterator(folder)) {
    ASSERT_EQ(::chown(entry.path().c_str(), 65534, 65534), 0);
  }
  ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
}

// A journal that cannot be read at the start, as another program holds it, is not taken for an
// empty one: no earlier game gets a second row, and the new ones wait for it with their dates.
TEST(JournalHeldAtTheStart, GetsNoGameTwice) {
  const std::string earlier = kStart + kAnnRow;
  ProgramEvents program(
      {{"hs.dat", kGames}, {"ScoreArc.txt", kArchive}, {"ScoreJournal.csv", earlier}});
  const fs::path folder = program.folder.path();
  GiveToNobody(folder);
  fs::permissions(folder / "ScoreJournal.csv", fs::perms(0200));  // written, never read
  const std::string note =
      "ScoreJournal.csv in use or read-only (File access denied): 2 rows wait; close it "
      "elsewhere";
  const auto outcome = testing::RunWithoutRoot([&] {
    const bool closed = RunProgram(program);
    return std::string(closed && program.box.texts.empty() ? "closed" : "not closed") + " " +
           std::to_string(CountOf(program.memo.lines, note));
  });
  if (!outcome) GTEST_SKIP() << "cannot give up the rights of root here";
  EXPECT_EQ(*outcome, "closed 1");
  fs::permissions(folder / "ScoreJournal.csv", fs::perms(0644));
  EXPECT_EQ(program.folder.Read("ScoreJournal.csv"), earlier);
  EXPECT_TRUE(FifthSlotErased(program.folder));

  ProgramEvents next(FilesOf(program.folder));
  next.StartAndActivate();
  next.SettleJournal();
  EXPECT_EQ(next.folder.Read("ScoreJournal.csv"), earlier + kPaulRow + kEveRow);
}

// Held at the start and free by the close: the close appends the rows that wait, in this run.
TEST(JournalFreedDuringTheRun, TakesTheRowsThatWaitAtTheClose) {
  const std::string earlier = kStart + kAnnRow;
  ProgramEvents program(
      {{"hs.dat", kGames}, {"ScoreArc.txt", kArchive}, {"ScoreJournal.csv", earlier}});
  const fs::path folder = program.folder.path();
  GiveToNobody(folder);
  fs::permissions(folder / "ScoreJournal.csv", fs::perms(0200));
  const auto outcome = testing::RunWithoutRoot([&] {
    program.StartAndActivate();
    program.SettleJournal();
    program.form1.ReadButClick();
    const bool held = CountOf(program.memo.lines, "ScoreJournal.csv in use or read-only") == 1;
    fs::permissions(folder / "ScoreJournal.csv", fs::perms(0644));
    const bool closed = program.form1.FormCloseQuery();
    return std::string(held ? "held" : "read") + (closed ? ", closed" : ", not closed");
  });
  if (!outcome) GTEST_SKIP() << "cannot give up the rights of root here";
  EXPECT_EQ(*outcome, "held, closed");
  EXPECT_EQ(program.folder.Read("ScoreJournal.csv"), earlier + kPaulRow + kEveRow);
  EXPECT_FALSE(program.folder.Exists("ScoreJournalWaiting.csv"));
}

// A waiting file saved again as UTF-16 is kept as it is, and the text box says so once; the
// archive's games wait for it, as it holds their dates.
TEST(JournalWaitingFileInUtf16, IsKeptAndTheTextBoxSaysSo) {
  std::string waiting = "\xFF\xFE";
  for (const char c : kStart.substr(3) + kPaulRow) waiting += std::string{c, '\0'};
  ProgramEvents program({{"ScoreArc.txt", kArchive},
                         {"ScoreJournal.csv", kStart},
                         {"ScoreJournalWaiting.csv", waiting}});
  program.StartAndActivate();
  program.SettleJournal();
  program.form1.ReadButClick();
  EXPECT_TRUE(program.form1.FormCloseQuery());
  EXPECT_EQ(program.folder.Read("ScoreJournal.csv"), kStart);
  EXPECT_EQ(program.folder.Read("ScoreJournalWaiting.csv"), waiting);
  EXPECT_EQ(CountOf(program.memo.lines,
                    "ScoreJournalWaiting.csv is not UTF-8 (it is UTF-16): "
                    "kept as it is; save it as CSV UTF-8"),
            1);
}

struct SavedCase {
  const char* what;
  std::string journal;   // what a spreadsheet saved, with Ann's row
  std::string appended;  // what the program appends: Paul's and Eve's rows
};

class JournalSavedBySpreadsheet : public ::testing::TestWithParam<SavedCase> {};

// The file stays as it was saved, and the new rows follow its dialect; its games are known, so
// none comes again with an empty date.
TEST_P(JournalSavedBySpreadsheet, KeepsItsRowsAndGetsNewOnesInItsDialect) {
  ProgramEvents program(
      {{"hs.dat", kGames}, {"ScoreArc.txt", kArchive}, {"ScoreJournal.csv", GetParam().journal}});
  EXPECT_TRUE(RunProgram(program));
  EXPECT_EQ(program.folder.Read("ScoreJournal.csv"), GetParam().journal + GetParam().appended);
  EXPECT_FALSE(program.folder.Exists("ScoreJournalWaiting.csv"));
  EXPECT_EQ(program.box.texts, Names{});
}

std::string MacintoshRows() {
  std::string rows;
  for (int i = 0; i < 50; ++i)
    rows += "2023-05-06T07:08:09Z," + std::to_string(100 + i) + ",1,Ordos,0,x\r";
  return rows;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JournalSavedBySpreadsheet,
    ::testing::Values(
        SavedCase{"Semicolons",
                  "first_seen;score;level;house;rank;player\r\n"
                  "2024-01-02T03:04:05-05:00;850;3;Harkonnen;5;Ann\r\n",
                  std::string(kStamp) + ";812;4;Harkonnen;5;Paul\r\n" + kStamp +
                      ";850;7;Harkonnen;6;Eve\r\n"},
        SavedCase{"ColumnsReorderedAndOneMore",
                  "\xEF\xBB\xBFplayer,note,score,level,house,rank,first_seen\n"
                  "Ann,mine,850,3,Harkonnen,5,2024-01-02T03:04:05-05:00\n",
                  "Paul,,812,4,Harkonnen,5," + std::string(kStamp) + "\nEve,,850,7,Harkonnen,6," +
                      kStamp + "\n"},
        SavedCase{"Macintosh",
                  "first_seen,score,level,house,rank,player\r" +
                      std::string("2024-01-02T03:04:05-05:00,850,3,Harkonnen,5,Ann\r") +
                      MacintoshRows(),
                  std::string(kStamp) + ",812,4,Harkonnen,5,Paul\r" + kStamp +
                      ",850,7,Harkonnen,6,Eve\r"},
        SavedCase{"QuotedAndUnended",
                  "\"first_seen\",\"score\",\"level\",\"house\",\"rank\",\"player\"\r\n"
                  "\"2024-01-02T03:04:05-05:00\",\"850\",\"3\",\"Harkonnen\",\"5\",\"Ann\"",
                  "\r\n" + kPaulRow + kEveRow}),
    [](const auto& test) { return std::string(test.param.what); });

struct ForeignCase {
  const char* what;
  std::string journal;
  const char* note;
};

class JournalInAnotherForm : public ::testing::TestWithParam<ForeignCase> {};

// A journal in another encoding, or without the header, is never written to; its rows wait.
TEST_P(JournalInAnotherForm, IsNeverWrittenTo) {
  ProgramEvents program(
      {{"hs.dat", kGames}, {"ScoreArc.txt", kArchive}, {"ScoreJournal.csv", GetParam().journal}});
  EXPECT_TRUE(RunProgram(program));
  EXPECT_EQ(program.folder.Read("ScoreJournal.csv"), GetParam().journal);
  EXPECT_EQ(program.folder.Read("ScoreJournalWaiting.csv"), kStart + kPaulRow + kEveRow);
  EXPECT_EQ(CountOf(program.memo.lines, GetParam().note), 1);
  EXPECT_EQ(program.box.texts, Names{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JournalInAnotherForm,
    ::testing::Values(
        ForeignCase{"Utf16",
                    std::string("\xFF\xFE"
                                "f\0i\0r\0s\0t\0_\0s\0e\0e\0n\0",
                                22),
                    "ScoreJournal.csv is not UTF-8 (it is UTF-16)"},
        ForeignCase{"Windows1252",
                    kStart + "2024-01-02T03:04:05-05:00,850,3,Harkonnen,5,J\xF6rg\r\n",
                    "ScoreJournal.csv is not UTF-8:"},
        ForeignCase{"OtherHeader", "Datum;Punkte\r\n", "ScoreJournal.csv lacks its header line"}),
    [](const auto& test) { return std::string(test.param.what); });

// Between the program's appends, another program appended a row, then a spreadsheet saved the
// journal again with quotes around every field: nothing of either is lost.
TEST(JournalChangedByOthers, LosesNothingOfWhatTheyWrote) {
  ProgramEvents program({{"ScoreArc.txt", kArchive}, {"ScoreJournal.csv", kStart + kAnnRow}});
  program.StartAndActivate();
  program.SettleJournal();
  const std::string appended = kStart + kAnnRow + "2024-02-03T04:05:06Z,77,1,Ordos,0,Other\r\n";
  program.folder.Write("ScoreJournal.csv", appended);
  program.folder.Write("hs.dat", ImageBytes(MakeImage({{5, 1, 4, 812, "Paul"}})));
  program.form1.ReadButClick();
  EXPECT_EQ(program.folder.Read("ScoreJournal.csv"), appended + kPaulRow);

  const std::string resaved =
      "\xEF\xBB\xBF\"first_seen\",\"score\",\"level\",\"house\",\"rank\",\"player\"\r\n"
      "\"2024-01-02T03:04:05-05:00\",\"850\",\"3\",\"Harkonnen\",\"5\",\"Ann\"\r\n"
      "\"2024-02-03T04:05:06Z\",\"77\",\"1\",\"Ordos\",\"0\",\"Other\"\r\n"
      "\"2024-12-14T17:35:02+01:00\",\"812\",\"4\",\"Harkonnen\",\"5\",\"Paul\"\r\n";
  program.folder.Write("ScoreJournal.csv", resaved);
  program.folder.Write("hs.dat", kGames);
  program.form1.ReadButClick();
  program.RunJournalSteps();
  EXPECT_TRUE(program.form1.FormCloseQuery());
  EXPECT_EQ(program.folder.Read("ScoreJournal.csv"), resaved + kEveRow);
}

// The first read is shown before the journal is even read, and the erase goes on whether the
// journal was read or not; the journal is read in steps, a piece at a time.
TEST(JournalAtTheStart, NeitherTheFirstReadNorTheEraseWaitsForIt) {
  std::string rows;
  for (int i = 0; rows.size() < 3 << 20; ++i) {
    rows += "2020-01-01T00:00:00Z," + std::to_string(i % 30000) + ",1,Ordos,0,P" +
            std::to_string(i) + "\r\n";
  }
  ProgramEvents program(
      {{"hs.dat", kGames}, {"ScoreArc.txt", kArchive}, {"ScoreJournal.csv", kStart + rows}});
  program.StartAndActivate();
  program.form1.Timer2Timer();
  EXPECT_TRUE(FifthSlotErased(program.folder));
  EXPECT_EQ(program.folder.Read("ScoreJournalWaiting.csv"), kStart + kPaulRow + kEveRow);
  EXPECT_TRUE(program.folder.Read("ScoreJournal.csv") == kStart + rows);  // no diff of 3 MB
  EXPECT_GE(program.SettleJournal(), 5);                                  // four pieces at least
  EXPECT_TRUE(program.folder.Read("ScoreJournal.csv") ==
              kStart + rows + kPaulRow + kEveRow + ",850,3,Harkonnen,5,Ann\r\n");
  EXPECT_FALSE(program.folder.Exists("ScoreJournalWaiting.csv"));
}

// A name from a shared "hs.dat" that a spreadsheet would run as a formula gets an apostrophe;
// the program reads the row back as the same game, in this run and the next.
TEST(JournalNames, AreKeptFromSpreadsheetFormulas) {
  const std::string games = ImageBytes(MakeImage({{1, 0, 1, 101, "=cmd|'/C calc'!A0"},
                                                  {1, 0, 1, 102, "+1+1"},
                                                  {1, 0, 1, 103, "-2+3"},
                                                  {1, 0, 1, 104, "@SUM(1)"},
                                                  {1, 0, 1, 105, "'quoted"}}));
  ProgramEvents program({{"hs.dat", games}});
  program.StartAndActivate();
  program.SettleJournal();
  EXPECT_TRUE(program.form1.FormCloseQuery());
  const std::string journal = program.folder.Read("ScoreJournal.csv");
  for (const char* field :
       {",'=cmd|'/C calc'!A0\r\n", ",'+1+1\r\n", ",'-2+3\r\n", ",'@SUM(1)\r\n", ",''quoted\r\n"}) {
    EXPECT_NE(journal.find(field), std::string::npos) << field;
  }
  ProgramEvents next(FilesOf(program.folder));
  next.StartAndActivate();
  next.SettleJournal();
  EXPECT_TRUE(next.form1.FormCloseQuery());
  EXPECT_EQ(next.folder.Read("ScoreJournal.csv"), journal);
  EXPECT_NE(next.folder.Read("ScoreStats.html").find("<td>=cmd|&#39;/C calc&#39;!A0</td>"),
            std::string::npos);
}

// A house code of a hand-merged archive line in the code page of the game reaches the journal
// and the page in UTF-8, as other programs read them.
TEST(JournalNames, AreUtf8WhereverTheyComeFrom) {
  ProgramEvents program({{"ScoreArc.txt", CrLfLines({" 850|3|\xC4\xE9\xFF|5|J\xF6rg"})}});
  program.StartAndActivate();
  program.SettleJournal();
  program.form1.StatisticsClick();
  EXPECT_NE(program.folder.Read("ScoreJournal.csv")
                .find(",850,3,\xC3\x84\xC3\xA9\xC3\xBF,5,J\xC3\xB6rg\r\n"),
            std::string::npos);
  const auto journal =
      testing::RunPythonScript("journal_rows.py", program.folder / "ScoreJournal.csv");
  const auto page = testing::RunPythonScript("check_page.py", program.folder / "ScoreStats.html");
  if (!journal || !page) GTEST_SKIP() << "no Python to run here";
  EXPECT_TRUE(journal->succeeded) << journal->text;
  EXPECT_TRUE(page->succeeded) << page->text;
}

// A journal dated into the year 9999, or by a clock set there: the page comes at once, draws
// what it can and says what it leaves out.
TEST(StatisticsPage, ComesForDatesAtTheEndOfTime) {
  ProgramEvents program({{"ScoreArc.txt", kArchive},
                         {"ScoreJournal.csv", kStart + kAnnRow +
                                                  "9999-12-31T23:59:59+00:00,812,4,Harkonnen,5,"
                                                  "Paul\r\n"}});
  program.Start();
  program.form1.StatisticsClick();
  EXPECT_EQ(program.box.texts, Names{});
  const std::string page = program.folder.Read("ScoreStats.html");
  EXPECT_NE(page.find("Left out: 0 dated before 1998 and 1 dated after this page was written."),
            std::string::npos);
}

}  // namespace
}  // namespace varnholt
