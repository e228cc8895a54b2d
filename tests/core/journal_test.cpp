// The game journal: which archive lines are games and when two are one game, the CSV rows, and
// the appends: a read's rows, the completion, a torn last row, a write that failed, and a
// spreadsheet's reading of the file.
#include "core/journal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/journal_rows.h"
#include "fixtures.h"
#include "runtime/io_error.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

constexpr char kStamp[] = "2024-12-14T17:35:02+01:00";

struct GameCase {
  const char* line;
  const char* key;  // empty when the line holds no game
};

TEST(GameRecord, TellsGamesFromOtherLinesByTheirFields) {
  const GameCase cases[] = {
      {" 300|2|Har|3|Ann", "300|2|Har|3|Ann"},
      {"0300|2|Har|3|Ann", "300|2|Har|3|Ann"},
      {"  -1|-1|Atr|0|x", "-1|-1|Atr|0|x"},
      {"10000|9|Ord|A|ABCDEFGHIJKLMNOPQRST", "10000|9|Ord|10|ABCDEFGHIJKLMNOPQRST"},
      {" 100|1|???|1F|a|b ", "100|1|???|31|a|b "},  // the name runs to the line's end
      {"   0|3|Atr|0|Bo", "0|3|Atr|0|Bo"},          // a score of 0 with a name is a game
      {"1500|9|Atr|B|Kell Arno ", ""},              // the default line
      {"1500|9|Atr|b|Kell Arno ", ""},
      {"   0|0|Smg|0|", ""},  // an erased slot
      {"   0|4|Har|2|", ""},  // an empty slot
      {"", ""},
      {"x100|1|Atr|0|x", ""},
      {"+100|1|Atr|0|x", ""},
      {" 100|1|Atreides|0|x", ""},
      {" 100|1|Atr|G|x", ""},
      {" 100|1|Atr|-1|x", ""},
      {" 100|1|Atr|100|x", ""},
      {" 100|1|Atr|1", ""},
  };
  for (const GameCase& test : cases) {
    const auto game = ReadGameRecord(test.line);
    EXPECT_EQ(game ? GameKey(*game) : "", test.key) << test.line;
  }
}

TEST(GameRecord, HoldsTheNameInUtf8) {
  EXPECT_EQ(ReadGameRecord(" 100|1|Atr|0|J\xF6rg \x80")->player, "J\xC3\xB6rg \xE2\x82\xAC");
}

struct RowCase {
  JournalRow row;
  const char* line;
};

TEST(JournalRow, QuotesWhereNeededAndReadsBackTheSameRow) {
  const RowCase cases[] = {
      {{kStamp, {812, 4, "Har", 5, "Paul"}}, "2024-12-14T17:35:02+01:00,812,4,Harkonnen,5,Paul"},
      {{"", {-7, 2, "Ord", 11, "Smith, J."}}, ",-7,2,Ordos,11,\"Smith, J.\""},
      {{"", {100, 1, "Smg", 0, "The \"Baron\""}}, ",100,1,Smuggler,0,\"The \"\"Baron\"\"\""},
      {{"", {100, 1, "Atr", 0, "J\xC3\xB6rg \xE2\x82\xAC"}},
       ",100,1,Atreides,0,J\xC3\xB6rg \xE2\x82\xAC"},
      {{"", {100, 1, "???", 0, " Kell Arno "}}, ",100,1,???,0,\" Kell Arno \""},
      {{"", {100, 1, "Atr", 0, ""}}, ",100,1,Atreides,0,"},
  };
  for (const RowCase& test : cases) {
    EXPECT_EQ(FormatJournalRow(test.row), std::string(test.line) + "\r\n");
    const auto back = ReadJournalRow(test.line);
    ASSERT_TRUE(back) << test.line;
    EXPECT_EQ(back->first_seen, test.row.first_seen);
    EXPECT_EQ(GameKey(back->game), GameKey(test.row.game));
  }
  for (const char* not_a_row : {"first_seen,score,level,house,rank,player", ",1,2,Ordos,3",
                                ",1,2,Ordos,3,\"open", ",1,2,Ordos,3,\"a\"b", ",x,2,Ordos,3,a"}) {
    EXPECT_FALSE(ReadJournalRow(not_a_row)) << not_a_row;
  }
}

std::string Row(const char* first_seen, const char* archive_line) {
  return FormatJournalRow({first_seen, *ReadGameRecord(archive_line)});
}

class Journal : public ::testing::Test {
 protected:
  std::string Text() const { return folder.Read("ScoreJournal.csv"); }
  void WriteText(const std::string& text) const { folder.Write("ScoreJournal.csv", text); }
  // A read that added the lines to the archive.
  void Read(const std::vector<std::string>& lines) {
    for (const auto& line : lines) archive.Add(line);
    journal.Record(archive, lines, kStamp);
  }

  TempFolder folder;
  ArchiveList archive;
  ScoreJournal journal{folder.path()};
};

const std::string kStart(kJournalStart);

TEST_F(Journal, FirstReadThatAddsAGameWritesTheCompletionThenItsRows) {
  archive.Add(" 850|3|Har|5|Ann");
  archive.Add("1500|9|Atr|B|Kell Arno ");
  Read({"   0|0|Smg|0|"});  // no game: the journal is not even read
  EXPECT_FALSE(folder.Exists("ScoreJournal.csv"));

  Read({" 990|4|Har|3|Bob", "   0|0|Smg|0|", "  75|1|Atr|1|Cy"});
  EXPECT_EQ(Text(), kStart + Row("", " 850|3|Har|5|Ann") + Row(kStamp, " 990|4|Har|3|Bob") +
                        Row(kStamp, "  75|1|Atr|1|Cy"));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"ScoreJournal.csv"});
}

TEST_F(Journal, AppendsWithoutRewritingAndKnowsGamesByTheirFields) {
  const std::string earlier =
      kStart + Row("2024-01-02T03:04:05-05:00", "0300|2|Har|3|Ann") + Row("", " 850|3|Har|5|Bo");
  WriteText(earlier);
  fs::create_hard_link(folder / "ScoreJournal.csv",
                       folder / "held");  // a replacement would part them
  archive.Add(" 850|3|Har|5|Bo");
  Read({" 300|2|Har|3|Ann", " 301|2|Har|3|Ann"});
  EXPECT_EQ(Text(), earlier + Row(kStamp, " 301|2|Har|3|Ann"));
  EXPECT_EQ(folder.Read("held"), Text());

  journal.Complete(archive);  // nothing new: nothing written
  Read({" 300|2|Har|3|ANN"});
  EXPECT_EQ(Text(), earlier + Row(kStamp, " 301|2|Har|3|Ann") + Row(kStamp, " 300|2|Har|3|ANN"));
}

TEST_F(Journal, GamesThatLeftTheArchiveKeepTheirRows) {
  const std::string earlier = kStart + Row("", " 850|3|Har|5|Ann");
  WriteText(earlier);
  archive.Add("  75|1|Atr|1|Cy");
  journal.Complete(archive);
  EXPECT_EQ(Text(), earlier + Row("", "  75|1|Atr|1|Cy"));
}

const std::string kAnnRow = Row("", " 850|3|Har|5|Ann");
const std::string kCyRow = Row("", "  75|1|Atr|1|Cy");

struct TornCase {
  const char* what;
  std::string before;
  std::string after;
};

class TornJournal : public Journal, public ::testing::WithParamInterface<TornCase> {};

// A write cut short leaves a row without its line end: it is not read, it is cut off before
// the next rows, and its game, still in the archive, comes back whole.
TEST_P(TornJournal, IsCutBackToItsLastLineAndCompleted) {
  WriteText(GetParam().before);
  archive.Add(" 850|3|Har|5|Ann");
  archive.Add("  75|1|Atr|1|Cy");
  journal.Complete(archive);
  EXPECT_EQ(Text(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TornJournal,
    ::testing::Values(
        TornCase{"MidRow", kStart + kAnnRow + kCyRow.substr(0, 9), kStart + kAnnRow + kCyRow},
        TornCase{"BeforeItsLineFeed", kStart + kAnnRow + kCyRow.substr(0, kCyRow.size() - 1),
                 kStart + kAnnRow + kCyRow},
        // A row longer than the piece of the file that is searched at a time.
        TornCase{"LongRow", kStart + kAnnRow + "," + std::string(9000, 'x'),
                 kStart + kAnnRow + kCyRow},
        TornCase{"InItsHeader", kStart.substr(0, 10), kStart + kCyRow + kAnnRow},
        TornCase{"Empty", "", kStart + kCyRow + kAnnRow}),
    [](const auto& test) { return std::string(test.param.what); });

TEST_F(Journal, RowsOfAFailedWriteAreWrittenByTheNextCall) {
  WriteText(kStart);
  fs::permissions(folder / "ScoreJournal.csv", fs::perms::owner_read);
  try {
    Read({" 990|4|Har|3|Bob"});
    ADD_FAILURE() << "no error";
  } catch (const InOutError& error) {
    EXPECT_STREQ(error.what(), "File access denied");
  }
  EXPECT_EQ(Text(), kStart);
  fs::permissions(folder / "ScoreJournal.csv", fs::perms::owner_all);
  Read({});
  EXPECT_EQ(Text(), kStart + Row(kStamp, " 990|4|Har|3|Bob"));
}

// What a spreadsheet sees: the file read by Python's csv module, as UTF-8 with its mark.
TEST_F(Journal, ReadsBackInASpreadsheetWithEveryGameOnce) {
  const std::vector<std::string> lines = {
      " 850|3|Har|5|Smith, J.",        " 900|5|Ord|7|The \"Baron\"",
      " 120|1|Smg|0|J\xF6rg \x80\x9F", "1000|9|Atr|B| Kell|Arno ",
      " 850|3|Har|5|Smith, J.",        "0850|3|Har|5|Smith, J.",
      "1500|9|Atr|B|Kell Arno ",       "   0|0|Smg|0|"};
  archive.AddAll(lines);
  journal.Complete(archive);
  Read({" 777|6|Har|8|Last"});

  const auto output = testing::RunPythonScript("journal_rows.py", folder / "ScoreJournal.csv");
  if (!output) GTEST_SKIP() << "no Python to run here";
  ASSERT_TRUE(output->succeeded) << output->text;
  // In the archive's order, which has " 850" before "0850", the same game.
  const auto line = [](std::vector<std::string> fields) {
    std::string joined;
    for (size_t i = 0; i < fields.size(); ++i) joined += (i == 0 ? "" : "\x1F") + fields[i];
    return joined + "\n";
  };
  EXPECT_EQ(output->text,
            line({"", "120", "1", "Smuggler", "0", "J\xC3\xB6rg \xE2\x82\xAC\xC5\xB8"}) +
                line({"", "850", "3", "Harkonnen", "5", "Smith, J."}) +
                line({"", "900", "5", "Ordos", "7", "The \"Baron\""}) +
                line({"", "1000", "9", "Atreides", "11", " Kell|Arno "}) +
                line({kStamp, "777", "6", "Harkonnen", "8", "Last"}));
}

}  // namespace
}  // namespace varnholt
