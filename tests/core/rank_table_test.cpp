/*
 * Checks loading, updating, listing and saving a table with a high and a low score for each rank.
 * LoadRankTable merges the records of a text file into a table that already holds start values,
 * UpdateRankTable applies one score, ListRankTable prints the table to a text box and
 * SaveRankTable writes it back. A bad number makes the load throw once the other records are
 * merged, while a failed save returns false and puts a message in the text box. The grouped cases
 * compare the whole table, so an entry changed by mistake fails too.
 */
#include "core/rank_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures.h"
#include "runtime/io_error.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;
using testing::CrLfLines;
using testing::OpenFileCount;
using testing::RecordingTextBox;
using testing::TempFolder;

struct RankEntry {
  // Has to be 0 to 11, as TableWith uses it as an index without a check.
  int rank;
  // A constant outside -32768 to 32767 inside the braces would be a narrowing conversion and does
  // not compile.
  int16_t high;
  int16_t low;
};

// The start values with the given entries in place.
RankTable TableWith(const std::vector<RankEntry>& entries) {
  // Start values are 0 throughout, except for a high of 1500 at rank 11.
  RankTable table;
  for (const auto& [rank, high, low] : entries) {
    table.RankHigh[rank] = high;
    table.RankLow[rank] = low;
  }
  return table;
}

// "Scores.txt" holding `text`, loaded into the start values.
struct Loaded {
  // The load runs in the constructor, so a bad number would throw before a Loaded exists and its
  // table could not be looked at. Tests that expect the throw declare folder, table and memo
  // themselves.
  explicit Loaded(std::string_view text, std::string_view name = "Scores.txt") {
    folder.Write(name, text);
    LoadRankTable(folder.path(), table, memo);
  }
  TempFolder folder;
  RankTable table;
  RecordingTextBox memo;
  StandingNotes notes;
};

// Rank 3 appears three times: the highs 900, 960 and 800 leave 960, the lows 410, 390 and 450
// leave 390. At rank 11 the 990 loses to the starting 1500, but 875 fills the empty low. The zeros
// of rank 7 change nothing.
const std::string kExampleScores =
    CrLfLines({"0  350 120", "3  900 410", "3  960 390", "11  990 875", "7  0 0", "3  800 450"});

const RankTable kExampleTable = TableWith({{0, 350, 120}, {3, 960, 390}, {11, 1500, 875}});

// A save writes one record for each of the twelve ranks in ascending order, zeros included,
// however many records were loaded.
const std::string kSavedExample =
    CrLfLines({"0  350 120", "1  0 0", "2  0 0", "3  960 390", "4  0 0", "5  0 0", "6  0 0",
               "7  0 0", "8  0 0", "9  0 0", "10  0 0", "11  1500 875"});

TEST(RankTable, WorkedExample) {
  Loaded loaded(kExampleScores);
  EXPECT_EQ(loaded.table, kExampleTable);
  EXPECT_TRUE(loaded.memo.lines.empty());

  SaveRankTable(loaded.folder.path(), loaded.table, loaded.memo, loaded.notes);
  EXPECT_EQ(loaded.folder.Names(), std::vector<std::string>{"Scores.txt"});  // saved in place
  EXPECT_EQ(loaded.folder.Read("Scores.txt"), kSavedExample);
  // Each line counts with its two bytes of line end: 12 for rank 0, eight lines of 8, 12 for rank
  // 3, 9 for rank 10 and 14 for rank 11.
  EXPECT_EQ(kSavedExample.size(), 111u);

  // Applied in order to the same table. 990 beats the high of 960; a score of 0 is ignored; 75
  // fills both empty values of rank 1; 100 goes below the low of 120; 980 lies between 875 and
  // 1500 and changes nothing.
  const std::pair<Slot, bool> read[] = {
      {{.Rank = 3, .Score = 990}, true},   {{.Rank = 0, .Score = 0}, false},
      {{.Rank = 1, .Score = 75}, true},    {{.Rank = 0, .Score = 100}, true},
      {{.Rank = 11, .Score = 980}, false},
  };
  for (const auto& [slot, changes] : read) EXPECT_EQ(UpdateRankTable(loaded.table, slot), changes);

  ListRankTable(loaded.table, loaded.memo);
  // Highs start in a fixed column, and the low follows after four blanks, so its position shifts
  // with the width of the high.
  const std::vector<std::string> listed = {
      "  rank                  hi    low",   " 0 Sand Flea            350    100",
      " 1 Sand Snake           75    75",    " 2 Dessert Mongoose     0    0",
      " 3 Sand Warrior         990    390",  " 4 Dune Trooper         0    0",
      " 5 Squad Leader         0    0",      " 6 Outpost Commander    0    0",
      " 7 Base Commander       0    0",      " 8 Warlord              0    0",
      " 9 Chief Warlord        0    0",      "10 Ruler of Arrakis     0    0",
      "11 Emperor              1500    875",
  };
  EXPECT_EQ(loaded.memo.lines, listed);
}

// A missing file is no error for the load: it adds a message, keeps the table as it was and
// creates nothing.
TEST(RankTable, MissingFileKeepsTheStartValuesAndASaveCreatesIt) {
  TempFolder folder;
  RankTable table;
  RecordingTextBox memo;
  LoadRankTable(folder.path(), table, memo);
  EXPECT_EQ(memo.lines, std::vector<std::string>{"File Scores.txt Not Found"});
  EXPECT_EQ(table, RankTable());
  EXPECT_TRUE(folder.Names().empty());

  StandingNotes notes;
  SaveRankTable(folder.path(), table, memo, notes);
  // A new file gets the lower-case name, although the message spells it Scores.txt.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"scores.txt"});
  EXPECT_EQ(folder.Read("scores.txt"),
            CrLfLines({"0  0 0", "1  0 0", "2  0 0", "3  0 0", "4  0 0", "5  0 0", "6  0 0",
                       "7  0 0", "8  0 0", "9  0 0", "10  0 0", "11  1500 0"}));
}

struct LoadCase {
  const char* what;
  // Raw bytes of the file. A record is the next three numbers, even across a line end, and
  // whatever follows the third on its line is skipped: "3  900" takes 410 from the next line, "7
  // 60 50" is dropped, and rank 5 starts afresh. CR LF, LF and CR each end a line. A Ctrl-Z byte
  // ends the file, so the low before it is 41, not 410.
  std::string text;
  // The entries that differ from the start values afterwards, not the records read.
  std::vector<RankEntry> entries;
};

class LoadRankTableCases : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadRankTableCases, MergesTheRecords) {
  const LoadCase& c = GetParam();
  Loaded loaded(c.text);
  EXPECT_EQ(loaded.table, TableWith(c.entries));
  EXPECT_TRUE(loaded.memo.lines.empty());
}

// Ranks and highs are cut to 16 bits: 65547 - 65536 = 11, -65533 + 65536 = 3, and 65535 becomes
// -1, which has no entry. A high of 40000 becomes -25536 and loses to the 0 in place. A number
// ends after 32 characters, so 31 zeros and a 3 give rank 3, and the 900 right behind them is the
// high. A low counts only above 0, because 0 marks an empty low; "3  0 0" therefore leaves 900 and
// 410 standing.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadRankTableCases,
    ::testing::Values(
        LoadCase{"EmptyFile", "", {}},
        LoadCase{"ExtraBlankLine", "3  900 410\r\n\r\n", {{3, 900, 410}}},
        LoadCase{"TrailingBlanks", "3  900 410\r\n  \t", {{3, 900, 410}}},
        LoadCase{
            "LastLineWithoutLineEnd", "0  350 120\r\n3  900 410", {{0, 350, 120}, {3, 900, 410}}},
        LoadCase{"RecordAcrossTwoLines",
                 "3  900\r\n410 7 60 50\r\n5 60 50\r\n",
                 {{3, 900, 410}, {5, 60, 50}}},
        LoadCase{"MoreThanThreeNumbers", "3  900 410 5 600 300\r\n", {{3, 900, 410}}},
        LoadCase{"TabsAndBlanks", "\t3\t900 \t  410  \r\n", {{3, 900, 410}}},
        LoadCase{"LineEndsLfOnly", "0  350 120\n3  900 410\n", {{0, 350, 120}, {3, 900, 410}}},
        LoadCase{"LineEndsCrOnly", "0  350 120\r3  900 410\r", {{0, 350, 120}, {3, 900, 410}}},
        LoadCase{"CtrlZEndsTheFile",
                 std::string("3  900 41\x1a") + "0\r\n5  600 300\r\n",
                 {{3, 900, 41}}},
        LoadCase{"LowZeroKeepsTheLow", "3  900 410\r\n3  0 0\r\n", {{3, 900, 410}}},
        LoadCase{"NegativeLowIgnored",
                 "3  900 -5\r\n4  0 410\r\n4  0 -5\r\n",
                 {{3, 900, 0}, {4, 0, 410}}},
        LoadCase{"NegativeHighIgnored", "3  -5 0\r\n", {}},
        LoadCase{"TopRankHighBelow1500", "11  990 875\r\n", {{11, 1500, 875}}},
        LoadCase{
            "SameRankInAnyOrder", "3  800 450\r\n3  960 390\r\n3  900 410\r\n", {{3, 960, 390}}},
        LoadCase{"HexadecimalNumbers", "$3  $3E8 $1f4\r\n", {{3, 1000, 500}}},
        LoadCase{"RankBeyond16Bits",
                 "65547  1600 600\r\n-65533  900 410\r\n",
                 {{3, 900, 410}, {11, 1600, 600}}},
        LoadCase{"HighFrom32768ReadsNegative",
                 "3  40000 410\r\n5  $FFFF 50\r\n",
                 {{3, 0, 410}, {5, 0, 50}}},
        LoadCase{"RankOutsideTheTableIgnored",
                 "12  900 410\r\n-1  900 410\r\n65535  900 410\r\n255  900 410\r\n",
                 {}},
        LoadCase{"LettersAfterTheThirdNumber",
                 "3  900 410 abc $x\r\n5  60 50\r\n",
                 {{3, 900, 410}, {5, 60, 50}}},
        LoadCase{
            "NumberCutAt32Characters", std::string(31, '0') + "3900 410\r\n", {{3, 900, 410}}}),
    [](const auto& test) { return std::string(test.param.what); });

struct BadNumberCase {
  const char* what;
  std::string text;
  std::vector<RankEntry> merged;  // every record but the bad one
};

class LoadRankTableBadNumber : public ::testing::TestWithParam<BadNumberCase> {};

// A bad number costs its own record only: the load goes on to the end of the file and raises
// then.
TEST_P(LoadRankTableBadNumber, RaisesAfterMergingEveryOtherRecord) {
  const BadNumberCase& c = GetParam();
  TempFolder folder;
  folder.Write("Scores.txt", c.text);
  // Declared outside the try block so that the merged entries can be checked after the throw.
  RankTable table;
  RecordingTextBox memo;
  try {
    LoadRankTable(folder.path(), table, memo);
    ADD_FAILURE() << "no error";
  } catch (const InOutError& error) {
    EXPECT_STREQ(error.what(), "Invalid numeric input");
  }
  EXPECT_EQ(table, TableWith(c.merged));
  // The exception is the only report; the text box stays empty, unlike for a missing file.
  EXPECT_TRUE(memo.lines.empty());
}

// The whole record is lost even if its rank and high were fine: "3  900 41O" leaves rank 3 at
// zero. Reading goes on with the next line, and two bad records still give one exception. Also bad
// are a lone $, a sign before the $, a decimal point and 2147483648, one more than 32 signed bits
// hold. Byte A0 is not a blank here but part of the number.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadRankTableBadNumber,
    ::testing::Values(
        BadNumberCase{"LettersForTheHigh",
                      "0  350 120\r\n3  abc 410\r\n5  60 50\r\n",
                      {{0, 350, 120}, {5, 60, 50}}},
        BadNumberCase{"LettersForTheRank", "x  350 120\r\n3  900 410\r\n", {{3, 900, 410}}},
        BadNumberCase{
            "LetterOInASavedTable",
            CrLfLines({"0  350 120", "1  75 75", "2  39O 120", "3  960 390", "4  0 0", "5  812 812",
                       "6  0 0", "7  0 0", "8  0 0", "9  0 0", "10  0 0", "11  1500 875"}),
            {{0, 350, 120}, {1, 75, 75}, {3, 960, 390}, {5, 812, 812}, {11, 1500, 875}}},
        BadNumberCase{"TwoBadRecords", "3  9x0 410\r\n4  50 40\r\n5  $ 1\r\n", {{4, 50, 40}}},
        BadNumberCase{"LetterInTheLow", "0  350 120\r\n3  900 41O\r\n", {{0, 350, 120}}},
        BadNumberCase{"DecimalPoint", "3  900.5 410\r\n", {}},
        BadNumberCase{"SignBeforeDollar", "3  -$10 410\r\n", {}},
        BadNumberCase{"Beyond32Bits", "3  2147483648 410\r\n", {}},
        BadNumberCase{"HighByteInTheRun", "3  900\xA0 410\r\n", {}}),
    [](const auto& test) { return std::string(test.param.what); });

TEST(LoadRankTable, ClosesTheFileAfterABadNumber) {
  TempFolder folder;
  folder.Write("Scores.txt", "3  9x0 410\r\n");
  RankTable table;
  RecordingTextBox memo;
  // Counted before the load, so a handle left open by the throw shows up as a higher number.
  const int open_files = OpenFileCount();
  EXPECT_THROW(LoadRankTable(folder.path(), table, memo), InOutError);
  EXPECT_EQ(OpenFileCount(), open_files);
  StandingNotes notes;
  // Saving right after the failed load has to work without a "post fail" line, and has to close
  // its file as well.
  SaveRankTable(folder.path(), table, memo, notes);
  EXPECT_TRUE(memo.lines.empty());
  EXPECT_EQ(OpenFileCount(), open_files);
}

struct UpdateCase {
  const char* what;
  std::vector<RankEntry> before;
  Slot slot;
  // The expected return value: true if the high or the low changed.
  bool changes;
  std::vector<RankEntry> after;
};

class UpdateRankTableCases : public ::testing::TestWithParam<UpdateCase> {};

// A score of 0 does nothing; a score above the high replaces the high; a score below the low, or
// any other score while the low is 0, replaces the low. One score can do both.
TEST_P(UpdateRankTableCases, AppliesTheThreeRules) {
  const UpdateCase& c = GetParam();
  RankTable table = TableWith(c.before);
  EXPECT_EQ(UpdateRankTable(table, c.slot), c.changes);
  EXPECT_EQ(table, TableWith(c.after));
}

// Unlike the load, an update accepts a negative low: -5 goes below 100 and also fills an empty 0.
// At rank 11 a first score of 980 stays under the starting 1500 and becomes just the low. Ranks 12
// and 255 and House 4 have no entry, so the call must return false and leave the table alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateRankTableCases,
    ::testing::Values(
        UpdateCase{"ScoreZero", {{2, 300, 100}}, {.Rank = 2, .Score = 0}, false, {{2, 300, 100}}},
        UpdateCase{"FirstScore", {}, {.Rank = 1, .Score = 75}, true, {{1, 75, 75}}},
        UpdateCase{"NewHigh", {{2, 300, 100}}, {.Rank = 2, .Score = 400}, true, {{2, 400, 100}}},
        UpdateCase{"InBetween", {{2, 300, 100}}, {.Rank = 2, .Score = 200}, false, {{2, 300, 100}}},
        UpdateCase{"NewLow", {{2, 300, 100}}, {.Rank = 2, .Score = 50}, true, {{2, 300, 50}}},
        UpdateCase{"NegativeFillsAnEmptyLow", {}, {.Rank = 2, .Score = -5}, true, {{2, 0, -5}}},
        UpdateCase{
            "NegativeLowersALow", {{2, 300, 100}}, {.Rank = 2, .Score = -5}, true, {{2, 300, -5}}},
        UpdateCase{"PositiveAboveANegativeLow",
                   {{2, 0, -5}},
                   {.Rank = 2, .Score = 80},
                   true,
                   {{2, 80, -5}}},
        UpdateCase{"TopRankBelow1500", {}, {.Rank = 11, .Score = 980}, true, {{11, 1500, 980}}},
        UpdateCase{"RankWithoutEntry", {}, {.Rank = 12, .Score = 500}, false, {}},
        UpdateCase{"RankByte255", {}, {.Rank = 255, .Score = 500}, false, {}},
        UpdateCase{"HouseWithoutEntry", {}, {.Rank = 2, .House = 4, .Score = 500}, false, {}}),
    [](const auto& test) { return std::string(test.param.what); });

// Negative numbers are saved as they stand but ignored on loading. Rank 4 comes back with its high
// of 2000 and a low of 0 in place of -7, and rank 6 loses both -3 and -300.
TEST(RankTable, SaveAndLoadGiveTheSameTableButANegativeLow) {
  TempFolder folder;
  RecordingTextBox memo;
  StandingNotes notes;
  RankTable saved =
      TableWith({{0, 32767, 1}, {4, 2000, -7}, {6, -3, -300}, {10, 700, 699}, {11, 1500, 875}});
  SaveRankTable(folder.path(), saved, memo, notes);
  EXPECT_EQ(folder.Read("scores.txt"),
            CrLfLines({"0  32767 1", "1  0 0", "2  0 0", "3  0 0", "4  2000 -7", "5  0 0",
                       "6  -3 -300", "7  0 0", "8  0 0", "9  0 0", "10  700 699", "11  1500 875"}));

  RankTable loaded;
  LoadRankTable(folder.path(), loaded, memo);
  EXPECT_EQ(loaded, TableWith({{0, 32767, 1}, {4, 2000, 0}, {10, 700, 699}, {11, 1500, 875}}));
  EXPECT_TRUE(memo.lines.empty());
}

TEST(RankTable, FileNamedInAnyCaseIsLoadedAndSavedInPlace) {
  for (const std::string_view name : {"SCORES.TXT", "scores.txt", "sCoReS.TxT"}) {
    // Adds the spelling to failure messages, as the three names share the checks below.
    SCOPED_TRACE(name);
    Loaded loaded("3  900 410\r\n", name);
    EXPECT_EQ(loaded.table, TableWith({{3, 900, 410}}));
    SaveRankTable(loaded.folder.path(), loaded.table, loaded.memo, loaded.notes);
    // The existing spelling has to stay; a new scores.txt beside SCORES.TXT would show up here.
    EXPECT_EQ(loaded.folder.Names(), std::vector<std::string>{std::string(name)});
    EXPECT_EQ(loaded.folder.Read(name),
              CrLfLines({"0  0 0", "1  0 0", "2  0 0", "3  900 410", "4  0 0", "5  0 0", "6  0 0",
                         "7  0 0", "8  0 0", "9  0 0", "10  0 0", "11  1500 0"}));
  }
}

TEST(SaveRankTable, ReadOnlyFileGivesPostFail) {
  Loaded loaded(kExampleScores, "scores.txt");
  fs::permissions(loaded.folder / "scores.txt", fs::perms::owner_read | fs::perms::group_read);
  // Makes the table differ from the file, so there is an update that the failed save could lose.
  UpdateRankTable(loaded.table, {.Rank = 5, .Score = 500});
  // A failed save must not alter the table, so the update is still there for another attempt.
  const RankTable changed = loaded.table;

  EXPECT_FALSE(SaveRankTable(loaded.folder.path(), loaded.table, loaded.memo, loaded.notes));
  EXPECT_EQ(loaded.memo.lines, std::vector<std::string>{"post fail"});
  EXPECT_EQ(loaded.folder.Read("scores.txt"), kExampleScores);
  EXPECT_EQ(loaded.folder.Names(), std::vector<std::string>{"scores.txt"});
  EXPECT_EQ(loaded.table, changed);
}

// Not only a file that cannot be created: any failure of the save is "post fail".
TEST(SaveRankTable, FolderOfTheFilesNameGivesPostFail) {
  TempFolder folder;
  // The name is taken by a directory, which cannot be opened for writing as a file.
  fs::create_directory(folder / "scores.txt");
  RecordingTextBox memo;
  StandingNotes notes;
  RankTable table;
  EXPECT_FALSE(SaveRankTable(folder.path(), table, memo, notes));
  EXPECT_EQ(memo.lines, std::vector<std::string>{"post fail"});
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"scores.txt"});
}

}  // namespace
}  // namespace varnholt
