/*
 * Checks what WriteMissionReport leaves in ScoreRanks.txt for a given set of archive lines. Each
 * test works in a TempFolder of its own, turns strings into an ArchiveList with ArchiveOf, runs
 * the writer and compares the complete file, line ends included, with an expected text. The
 * table-driven cases start from an all-zero report and replace at most the rows of the levels they
 * touch, so a stray change in another row fails as well. One test covers a write that fails, where
 * the earlier file has to survive.
 */
#include "core/mission_report.h"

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
using testing::TempFolder;

// The complete report when no line counts: 25 rows, with the high/low rows at indexes 2 to 10, the
// average rows at 14 to 22 and the totals at 24. The row constants below depend on this layout, so
// adding or removing a row here means changing them too. Blanks at the ends of rows are part of
// the expected text.
const std::vector<std::string> kAllZeroReport = {
    "Mission  AllHouses      Atreides      Harkonen       Ordos",
    "Level    Hi     Lo     Hi     Lo     Hi     Lo     Hi     Lo ",
    "   1       0     0       0     0       0     0       0     0",
    "   2       0     0       0     0       0     0       0     0",
    "   3       0     0       0     0       0     0       0     0",
    "   4       0     0       0     0       0     0       0     0",
    "   5       0     0       0     0       0     0       0     0",
    "   6       0     0       0     0       0     0       0     0",
    "   7       0     0       0     0       0     0       0     0",
    "   8       0     0       0     0       0     0       0     0",
    "   9       0     0       0     0       0     0       0     0",
    "Level    Hi     Lo     Hi     Lo     Hi     Lo     Hi     Lo ",
    "Averages    All    ",
    "Level    Ave    ##     Ave    ##     Ave    ##     Ave    ##  ",
    "   1       0     0       0     0       0     0       0     0",
    "   2       0     0       0     0       0     0       0     0",
    "   3       0     0       0     0       0     0       0     0",
    "   4       0     0       0     0       0     0       0     0",
    "   5       0     0       0     0       0     0       0     0",
    "   6       0     0       0     0       0     0       0     0",
    "   7       0     0       0     0       0     0       0     0",
    "   8       0     0       0     0       0     0       0     0",
    "   9       0     0       0     0       0     0       0     0",
    "------------------------------------------------------------  ",
    "                 0             0             0             0",
};

// The rows of one level: highs and lows, averages and counts.
struct LevelRows {
  // Has to be 1 to 9. ReportWith turns it into an index without a check, so 10 would overwrite the
  // second heading row at 2 + 10 - 1 = 11.
  int level;
  // The whole row as printed, level number included. It has to agree with `level`, since nothing
  // compares the two.
  const char* high_low;
  const char* average;
};

constexpr int kFirstHighLowRow = 2;
// Row of level 1 in the second block; level 9 is at 14 + 9 - 1 = 22, just above the dashes.
constexpr int kFirstAverageRow = 14;
constexpr int kTotalsRow = 24;

// Works on a copy of the all-zero report, so a level the case does not name is expected to stay
// zero. The totals come in as printed text and are not summed from the rows, which keeps the
// expectation independent of any arithmetic here.
std::vector<std::string> ReportWith(const std::vector<LevelRows>& levels, const char* totals) {
  std::vector<std::string> report = kAllZeroReport;
  for (const LevelRows& rows : levels) {
    // Levels start at 1 and indexes at 0, hence the - 1: level 4 goes to 2 + 4 - 1 = 5 here and to
    // 14 + 4 - 1 = 17 below.
    report[kFirstHighLowRow + rows.level - 1] = rows.high_low;
    report[kFirstAverageRow + rows.level - 1] = rows.average;
  }
  report[kTotalsRow] = totals;
  return report;
}

ArchiveList ArchiveOf(const std::vector<std::string>& lines) {
  ArchiveList archive;
  archive.AddAll(lines);
  return archive;
}

// Level 3 gets 612, 750 and 835: high 835, low 612, average 2197 / 3 = 732 with the fraction
// dropped. Harkonen has two of them, 1447 / 2 = 723. The single line of level 9 is high, low and
// average at once. The last row counts lines: 4 in all, split 1, 2 and 1.
TEST(MissionReport, CountsEveryLineOfTheArchive) {
  const TempFolder folder;
  // Longer than the new report, so old bytes left past its end would show in the comparison.
  folder.Write("ScoreRanks.txt", std::string(3000, 'o'));
  WriteMissionReport(folder.path(), ArchiveOf({" 612|3|Har|4|Alpha", " 750|3|Atr|5|Bravo",
                                               " 835|3|Har|6|Cobalt", " 990|9|Ord|7|Delta"}));
  EXPECT_EQ(folder.Read("ScoreRanks.txt"),
            CrLfLines({
                "Mission  AllHouses      Atreides      Harkonen       Ordos",
                "Level    Hi     Lo     Hi     Lo     Hi     Lo     Hi     Lo ",
                "   1       0     0       0     0       0     0       0     0",
                "   2       0     0       0     0       0     0       0     0",
                "   3     835   612     750   750     835   612       0     0",
                "   4       0     0       0     0       0     0       0     0",
                "   5       0     0       0     0       0     0       0     0",
                "   6       0     0       0     0       0     0       0     0",
                "   7       0     0       0     0       0     0       0     0",
                "   8       0     0       0     0       0     0       0     0",
                "   9     990   990       0     0       0     0     990   990",
                "Level    Hi     Lo     Hi     Lo     Hi     Lo     Hi     Lo ",
                "Averages    All    ",
                "Level    Ave    ##     Ave    ##     Ave    ##     Ave    ##  ",
                "   1       0     0       0     0       0     0       0     0",
                "   2       0     0       0     0       0     0       0     0",
                "   3     732     3     750     1     723     2       0     0",
                "   4       0     0       0     0       0     0       0     0",
                "   5       0     0       0     0       0     0       0     0",
                "   6       0     0       0     0       0     0       0     0",
                "   7       0     0       0     0       0     0       0     0",
                "   8       0     0       0     0       0     0       0     0",
                "   9     990     1       0     0       0     0     990     1",
                "------------------------------------------------------------  ",
                "                 4             1             2             1",
            }));
  // Nothing else may remain in the folder, such as a temporary file or a second report under
  // another spelling.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"ScoreRanks.txt"});
}

struct ReportCase {
  // Becomes the last part of the test name, so it must be unique in the suite and hold only
  // letters, digits and underscores.
  const char* what;
  // Score and level are the first two fields between bars. A line counts only if the score reads
  // as a 16-bit number, -32768 to 32767, and the level as 1 to 9. A leading $ means hexadecimal,
  // so " $1F" is 31, and " 3 " is accepted as a level. A score of 40000, a level of 0 or an empty
  // field drops the line.
  std::vector<std::string> archive;
  // A six-character number such as -32768 fills its column and touches the one before it, hence
  // "0-32768" in some rows.
  std::vector<std::string> report;
};

class ReportCases : public ::testing::TestWithParam<ReportCase> {};

// The folder holds no report beforehand, so these runs cover creating the file, where the test
// above covers replacing it.
TEST_P(ReportCases, WritesTheReport) {
  const TempFolder folder;
  WriteMissionReport(folder.path(), ArchiveOf(GetParam().archive));
  EXPECT_EQ(folder.Read("ScoreRanks.txt"), CrLfLines(GetParam().report));
}

// A lone 1500 is its own low, while 1501 shows a low of 0 but still has its high, average and
// count. The average of -7 and 0 is -3.5 and prints as -3. A house is recognised by its name with
// the closing bar inside the first twenty characters: in " 200|7|Atr|2|ab|Ord|" that bar is
// character 20 and Ordos counts; with "abc" it is character 21 and Ordos does not. One line can
// therefore count for two houses, or for none, as "atr" and "Smg" do, yet it counts once under
// AllHouses.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportCases,
    ::testing::Values(
        ReportCase{"EmptyArchive", {}, kAllZeroReport},
        ReportCase{"OneLineIsCounted",
                   {"1500|9|Atr|B|Kell Arno "},
                   ReportWith({{9, "   9    1500  1500    1500  1500       0     0       0     0",
                                "   9    1500     1    1500     1       0     0       0     0"}},
                              "                 1             1             0             0")},
        ReportCase{"TwoLinesAreBothCounted",
                   {" 200|1|Har|3|a", " 300|1|Har|4|b"},
                   ReportWith({{1, "   1     300   200       0     0     300   200       0     0",
                                "   1     250     2       0     0     250     2       0     0"}},
                              "                 2             0             2             0")},
        ReportCase{"ScoreAbove1500ShowsLowZero",
                   {"1501|4|Har|1|a"},
                   ReportWith({{4, "   4    1501     0       0     0    1501     0       0     0",
                                "   4    1501     1       0     0    1501     1       0     0"}},
                              "                 1             0             1             0")},
        ReportCase{"NegativeAverageIsTruncatedTowardZero",
                   {"  -7|2|Ord|1|a", "   0|2|Ord|1|b"},
                   ReportWith({{2, "   2       0    -7       0     0       0     0       0    -7",
                                "   2      -3     2       0     0       0     0      -3     2"}},
                              "                 2             0             0             2")},
        ReportCase{"HouseGroupsComeFromTheFirstTwentyCharacters",
                   {" 150|4|atr|1|q", " 300|5|Smg|3|s", " 400|6|Atr|2||Har|x",
                    " 200|7|Atr|2|ab|Ord|", " 100|8|Atr|2|abc|Ord|"},
                   ReportWith({{4, "   4     150   150       0     0       0     0       0     0",
                                "   4     150     1       0     0       0     0       0     0"},
                               {5, "   5     300   300       0     0       0     0       0     0",
                                "   5     300     1       0     0       0     0       0     0"},
                               {6, "   6     400   400     400   400     400   400       0     0",
                                "   6     400     1     400     1     400     1       0     0"},
                               {7, "   7     200   200     200   200       0     0     200   200",
                                "   7     200     1     200     1       0     0     200     1"},
                               {8, "   8     100   100     100   100       0     0       0     0",
                                "   8     100     1     100     1       0     0       0     0"}},
                              "                 5             3             1             1")},
        ReportCase{"ScoreAndLevelAreTheFirstTwoFields",
                   {"10000|9|Ord|A|X", "-32768|1|Har|1|m", "32767|8|Ord|1|k", " $1F|2|Atr|1|h",
                    "  60| 3 |Atr|1|t"},
                   ReportWith({{1, "   1       0-32768       0     0       0-32768       0     0",
                                "   1  -32768     1       0     0  -32768     1       0     0"},
                               {2, "   2      31    31      31    31       0     0       0     0",
                                "   2      31     1      31     1       0     0       0     0"},
                               {3, "   3      60    60      60    60       0     0       0     0",
                                "   3      60     1      60     1       0     0       0     0"},
                               {8, "   8   32767     0       0     0       0     0   32767     0",
                                "   8   32767     1       0     0       0     0   32767     1"},
                               {9, "   9   10000     0       0     0       0     0   10000     0",
                                "   9   10000     1       0     0       0     0   10000     1"}},
                              "                 5             2             1             2")},
        ReportCase{
            "LinesThatDoNotReadAreLeftOut",
            {"-5|-1|Atr|0|x", "12|10|Har|1|y", "abc|3|Atr|1|z", "40000|3|Atr|1|w", "5|0|Atr|1|v",
             "32768|5|Ord|1|u", "-32769|5|Ord|1|u", "|3|Atr|1|e", "7||Atr|1|f", "no bars at all"},
            kAllZeroReport}),
    [](const auto& test) { return std::string(test.param.what); });

// A failed write has to reach the caller as an InOutError and leave the old bytes alone. Emptying
// the old report before learning that it cannot be written would break this.
TEST(MissionReport, EarlierReportStaysWholeWhenTheReportCannotBeWritten) {
  const TempFolder folder;
  folder.Write("ScoreRanks.txt", "an earlier report\r\n");
  // Replaces the whole mode, so the owner loses write permission as well.
  fs::permissions(folder / "ScoreRanks.txt", fs::perms::owner_read | fs::perms::group_read);
  try {
    WriteMissionReport(folder.path(), ArchiveOf({" 750|3|Atr|5|Bravo"}));
    // Records the failure without leaving the test, so the checks on the folder still run.
    ADD_FAILURE() << "no error raised";
  } catch (const InOutError& error) {
    // what() returns a C string; EXPECT_EQ would compare pointers instead of the text.
    EXPECT_STREQ(error.what(), "File access denied");
  }
  EXPECT_EQ(folder.Read("ScoreRanks.txt"), "an earlier report\r\n");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"ScoreRanks.txt"});
}

}  // namespace
}  // namespace varnholt
