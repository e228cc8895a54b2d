// The journal on Windows: held open by another program as a spreadsheet holds it, it keeps back
// no read, no erase and no close, and gets its rows once it is let go. A name in the folder that
// is not valid UTF-16 is passed over.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "event_fixtures.h"
#include "runtime/file_names.h"
#include "second_process.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;
using testing::ImageBytes;
using testing::MakeImage;
using testing::ProgramEvents;

const std::string kStart =
    "\xEF\xBB\xBF"
    "first_seen,score,level,house,rank,player\r\n";
const std::string kAnnRow = "2024-01-02T03:04:05-05:00,850,3,Harkonnen,5,Ann\r\n";
const std::string kNewRows =
    "2024-12-14T17:35:02+01:00,812,4,Harkonnen,5,Paul\r\n"
    "2024-12-14T17:35:02+01:00,850,7,Harkonnen,6,Eve\r\n";

// The spreadsheet, a second process, holds the journal for reading and writing and shares it for
// reading only: the program reads it but cannot append ("I/O error 32", a sharing violation).
TEST(Win32Journal, HeldByASpreadsheetKeepsNothingBack) {
  const std::string games =
      ImageBytes(MakeImage({{5, 1, 4, 812, "Paul"}, {}, {}, {}, {6, 1, 7, 850, "Eve"}}));
  ProgramEvents program({{"hs.dat", games},
                         {"ScoreArc.txt", " 850|3|Har|5|Ann\r\n"},
                         {"ScoreJournal.csv", kStart + kAnnRow}});
  testing::SecondProcess spreadsheet(L"file_holder.exe",
                                     {L"show", (program.folder / "ScoreJournal.csv").wstring()});
  ASSERT_EQ(spreadsheet.ReadLine(), "held");
  program.StartAndActivate();
  program.SettleJournal();
  program.form1.Timer2Timer();
  EXPECT_TRUE(program.form1.FormCloseQuery());
  EXPECT_TRUE(program.box.texts.empty());
  EXPECT_EQ(program.folder.Read("hs.dat")[4 * kSlotSize + kHouseOffset], 3);
  EXPECT_EQ(std::ranges::count(program.memo.lines,
                               "ScoreJournal.csv in use or read-only (I/O error 32): 2 rows "
                               "wait; close it elsewhere"),
            1);
  EXPECT_EQ(program.folder.Read("ScoreJournalWaiting.csv"), kStart + kNewRows);

  spreadsheet.WriteLine();
  ASSERT_EQ(spreadsheet.Wait(std::chrono::seconds(10)), 0u);
  program.folder.Write("hs.dat", program.folder.Read("hs.dat"));  // the erase's write, long past
  program.form1.ReadButClick();
  EXPECT_EQ(program.folder.Read("ScoreJournal.csv"), kStart + kAnnRow + kNewRows);
  EXPECT_FALSE(program.folder.Exists("ScoreJournalWaiting.csv"));
}

// Held without sharing at the start, so that the program cannot even read it, and let go before
// the close: the close reads it and appends the rows that wait, in this run.
TEST(Win32Journal, LetGoBeforeTheCloseTakesTheRowsThatWait) {
  const std::string games =
      ImageBytes(MakeImage({{5, 1, 4, 812, "Paul"}, {}, {}, {}, {6, 1, 7, 850, "Eve"}}));
  ProgramEvents program({{"hs.dat", games},
                         {"ScoreArc.txt", " 850|3|Har|5|Ann\r\n"},
                         {"ScoreJournal.csv", kStart + kAnnRow}});
  testing::SecondProcess editor(L"file_holder.exe",
                                {L"hold", (program.folder / "ScoreJournal.csv").wstring()});
  ASSERT_EQ(editor.ReadLine(), "held");
  program.StartAndActivate();
  program.SettleJournal();
  program.form1.Timer2Timer();
  EXPECT_EQ(program.folder.Read("ScoreJournalWaiting.csv"), kStart + kNewRows);

  editor.WriteLine();
  ASSERT_EQ(editor.Wait(std::chrono::seconds(10)), 0u);
  EXPECT_TRUE(program.form1.FormCloseQuery());
  EXPECT_EQ(program.folder.Read("ScoreJournal.csv"), kStart + kAnnRow + kNewRows);
  EXPECT_FALSE(program.folder.Exists("ScoreJournalWaiting.csv"));
}

// A name that is not valid UTF-16 does not convert to the program's names: it is none of them,
// and a folder that holds it is searched on past it.
TEST(Win32Journal, NamesThatDoNotConvertArePassedOver) {
  EXPECT_FALSE(EntryName(fs::path(L"C:\\Games\\x\xD800.txt")));
  EXPECT_EQ(EntryName(fs::path(L"C:\\Games\\ScoreArc.txt")), "ScoreArc.txt");
}

}  // namespace
}  // namespace varnholt
