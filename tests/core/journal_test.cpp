// The game journal: which archive lines are games and when two are one game; the rows in every
// dialect a spreadsheet saves, the apostrophe before a formula; the reading of a journal's text
// in pieces; and the journal on real files: read in steps, appended to and never cut, rows that
// wait while it cannot be written, and a spreadsheet's reading of it.
#include "core/journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/journal_rows.h"
#include "core/journal_text.h"
#include "fixtures.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

constexpr char kStamp[] = "2024-12-14T17:35:02+01:00";
const std::string kStart(kJournalStart);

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
      {" 100|1|\xC4tr|0|J\xF6rg \x80", "100|1|\xC3\x84tr|0|J\xC3\xB6rg \xE2\x82\xAC"},  // in UTF-8
      {"1500|9|Atr|B|Kell Arno ", ""},  // the default line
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
  EXPECT_EQ(GameHash(*ReadGameRecord(" 300|2|Har|3|Ann")),
            GameHash(*ReadGameRecord("0300|2|Har|3|Ann")));
  EXPECT_NE(GameHash(*ReadGameRecord(" 300|2|Har|3|Ann")),
            GameHash(*ReadGameRecord(" 300|2|Har|3|ANN")));
}

struct RowCase {
  JournalRow row;
  const char* line;
};

// A text that a spreadsheet would run as a formula gets an apostrophe, and so does one that
// starts with an apostrophe; numbers stay numbers. Every row reads back as it was.
TEST(JournalRow, QuotesAndDefusesWhereNeededAndReadsBackTheSameRow) {
  const RowCase cases[] = {
      {{kStamp, {812, 4, "Har", 5, "Paul"}}, "2024-12-14T17:35:02+01:00,812,4,Harkonnen,5,Paul"},
      {{"", {-7, 2, "Ord", 11, "Smith, J."}}, ",-7,2,Ordos,11,\"Smith, J.\""},
      {{"", {100, 1, "Smg", 0, "The \"Baron\""}}, ",100,1,Smuggler,0,\"The \"\"Baron\"\"\""},
      {{"", {100, 1, "Atr", 0, "J\xC3\xB6rg \xE2\x82\xAC"}},
       ",100,1,Atreides,0,J\xC3\xB6rg \xE2\x82\xAC"},
      {{"", {100, 1, "???", 0, " Kell Arno "}}, ",100,1,???,0,\" Kell Arno \""},
      {{"", {100, 1, "Atr", 0, ""}}, ",100,1,Atreides,0,"},
      {{"", {1, 1, "Atr", 0, "=cmd|' /C calc'!A0"}}, ",1,1,Atreides,0,'=cmd|' /C calc'!A0"},
      {{"", {1, 1, "Atr", 0, "+1"}}, ",1,1,Atreides,0,'+1"},
      {{"", {1, 1, "Atr", 0, "-1+2"}}, ",1,1,Atreides,0,'-1+2"},
      {{"", {1, 1, "Atr", 0, "@SUM(A1)"}}, ",1,1,Atreides,0,'@SUM(A1)"},
      {{"", {1, 1, "Atr", 0, "\tx"}}, ",1,1,Atreides,0,'\tx"},
      {{"", {1, 1, "Atr", 0, "\rx"}}, ",1,1,Atreides,0,\"'\rx\""},
      {{"", {1, 1, "Atr", 0, "'Tis me"}}, ",1,1,Atreides,0,''Tis me"},
      {{"", {1, 1, "Atr", 0, "''"}}, ",1,1,Atreides,0,'''"},
      {{"", {1, 1, "Atr", 0, "'=x"}}, ",1,1,Atreides,0,''=x"},
      {{"", {1, 1, "=Hi", 0, "x"}}, ",1,1,'=Hi,0,x"},
      {{"", {1, 1, "Atr", 0, "a'b"}}, ",1,1,Atreides,0,a'b"},
  };
  for (const RowCase& test : cases) {
    EXPECT_EQ(FormatJournalRow(test.row), std::string(test.line) + "\r\n");
    const auto back = ReadJournalRow(test.line);
    ASSERT_TRUE(back) << test.line;
    EXPECT_EQ(back->first_seen, test.row.first_seen);
    EXPECT_EQ(GameKey(back->game), GameKey(test.row.game)) << test.line;
  }
  for (const char* not_a_row :
       {"first_seen,score,level,house,rank,player", ",1,2,Ordos,3", ",1,2,Ordos,3,\"open",
        ",1,2,Ordos,3,\"a\"b", ",x,2,Ordos,3,a", ",1,2,Ordos,3,a,", ""}) {
    EXPECT_FALSE(ReadJournalRow(not_a_row)) << not_a_row;
  }
}

struct HeaderCase {
  const char* header;
  std::optional<JournalDialect> dialect;
};

TEST(JournalHeader, FindsTheSeparatorAndTheColumnsByTheirNames) {
  const HeaderCase cases[] = {
      {"first_seen,score,level,house,rank,player", JournalDialect{}},
      {"first_seen;score;level;house;rank;player", JournalDialect{.separator = ';'}},
      {"first_seen\tscore\tlevel\thouse\trank\tplayer", JournalDialect{.separator = '\t'}},
      {"\"first_seen\",\"score\",\"level\",\"house\",\"rank\",\"player\"", JournalDialect{}},
      {" First_Seen ;SCORE;level;house;rank;player", JournalDialect{.separator = ';'}},
      {"player;rank;house;level;score;first_seen;notes",
       JournalDialect{.separator = ';', .places = {5, 4, 3, 2, 1, 0}, .fields = 7}},
      {"notes,first_seen,score,level,house,rank,player",
       JournalDialect{.places = {1, 2, 3, 4, 5, 6}, .fields = 7}},
      {"first_seen,score,level,house,rank", std::nullopt},
      {"first_seen,score,level,house,rank,player,score", std::nullopt},
      {"first_seen score level house rank player", std::nullopt},
      {"", std::nullopt},
  };
  for (const HeaderCase& test : cases) {
    EXPECT_EQ(ReadJournalHeader(test.header), test.dialect) << test.header;
  }
}

TEST(JournalRow, FollowsTheDialectOfItsJournal) {
  const JournalDialect dialect{
      .separator = ';', .line_end = "\n", .places = {5, 4, 3, 2, 1, 0}, .fields = 7};
  const JournalRow row{kStamp, {-812, 4, "Har", 5, "Paul; Jr."}};
  const std::string line = "\"Paul; Jr.\";5;Harkonnen;4;-812;2024-12-14T17:35:02+01:00;";
  EXPECT_EQ(FormatJournalRow(row, dialect), line + "\n");
  const auto back = ReadJournalRow(line, dialect);
  ASSERT_TRUE(back);
  EXPECT_EQ(GameKey(back->game), GameKey(row.game));
  EXPECT_EQ(back->first_seen, kStamp);
  // A spreadsheet leaves off the empty fields at a row's end; one more than the header's is none.
  EXPECT_TRUE(ReadJournalRow("x;5;Harkonnen;4;-812;", dialect));
  EXPECT_FALSE(ReadJournalRow("x;5;Harkonnen;4;-812", dialect));
  EXPECT_FALSE(ReadJournalRow(line + ";", dialect));
}

// The rows of a text as "first_seen|key" lines, and what the text is.
struct ReadOut {
  JournalTextKind kind;
  std::vector<std::string> rows;
  std::string line_end;
};

ReadOut ReadInPieces(std::string_view text, size_t piece) {
  ReadOut out;
  JournalReader reader(
      [&](const JournalRow& row) { out.rows.push_back(row.first_seen + "|" + GameKey(row.game)); });
  for (size_t at = 0; at < text.size(); at += piece) reader.Feed(text.substr(at, piece));
  reader.Finish();
  out.kind = reader.kind();
  out.line_end = reader.dialect().line_end;
  return out;
}

struct TextCase {
  const char* what;
  std::string text;
  JournalTextKind kind;
  std::vector<std::string> rows;
  std::string line_end = "\r\n";
};

// Whole or a byte at a time, a text gives the same rows; a line break inside quotes belongs to
// its field, as RFC 4180 has it.
TEST(JournalReader, ReadsEveryLineEndWithOrWithoutMarkAndTellsOtherTexts) {
  const std::string header = "first_seen,score,level,house,rank,player";
  const std::vector<std::string> two = {"|1|1|Atr|0|a", kStamp + std::string("|2|1|Atr|0|b")};
  const std::string rows_text = ",1,1,Atreides,0,a";
  const std::string dated = kStamp + std::string(",2,1,Atreides,0,b");
  const std::string noted = "first_seen;score;level;house;rank;player;\"my\r\nnote\"\r\n";
  const TextCase cases[] = {
      {"CrLf", kStart + rows_text + "\r\n" + dated + "\r\n", JournalTextKind::kJournal, two},
      {"Lf", header + "\n" + rows_text + "\n" + dated + "\n", JournalTextKind::kJournal, two, "\n"},
      {"Cr", header + "\r" + rows_text + "\r" + dated + "\r", JournalTextKind::kJournal, two, "\r"},
      {"Unended", header + "\n" + rows_text + "\n" + dated, JournalTextKind::kJournal, two, "\n"},
      {"BlankAndTornLines", kStart + "\r\n" + rows_text + "\r\n,1,1\r\n" + dated,
       JournalTextKind::kJournal, two},
      {"Empty", "", JournalTextKind::kJournal, {}},
      {"MarkAlone", "\xEF\xBB\xBF", JournalTextKind::kJournal, {}},
      {"Utf16",
       "\xFF\xFE"
       "f\0i\0",
       JournalTextKind::kUtf16,
       {}},
      {"Windows1252", kStart + ",1,1,Atreides,0,J\xF6rg\r\n", JournalTextKind::kNotUtf8, {}},
      // A write cut short in a character: a torn line, not another code page.
      {"CutCharacter",
       kStart + rows_text + "\r\n,1,1,Atreides,0,\xC3",
       JournalTextKind::kJournal,
       {"|1|1|Atr|0|a"}},
      {"OtherHeader", "date,points\r\n" + rows_text + "\r\n", JournalTextKind::kNoHeader, {}},
      {"LineBreaksInQuotes",
       noted + ";1;1;Atreides;0;a;\"one\r\ntwo\rthree\nfour\"\"\r\n\"\r\n" + kStamp +
           ";2;1;Atreides;0;\"b\";\"\"\"\r\n\r\n\"\r\n",
       JournalTextKind::kJournal, two},
      {"QuotesInsideAField",
       noted + ";1;1;Atreides;0;a;O\"Neil\r\n" + kStamp + ";2;1;Atreides;0;b;x\"\"\"\n",
       JournalTextKind::kJournal, two},
      {"LongFirstLine", std::string(70 * 1024, 'x') + "\n" + header + "\n",
       JournalTextKind::kNoHeader},
      {"LongUnendedFirstLine", std::string(100 * 1024, 'x'), JournalTextKind::kNoHeader},
      {"LongHeader", header + "," + std::string(70 * 1024, 'n') + "\r\n" + rows_text + "\r\n",
       JournalTextKind::kNoHeader},
  };
  for (const TextCase& test : cases) {
    SCOPED_TRACE(test.what);
    for (const size_t piece : {test.text.size() + 1, size_t{1}}) {
      const ReadOut out = ReadInPieces(test.text, piece);
      EXPECT_EQ(out.kind, test.kind);
      if (test.kind != JournalTextKind::kJournal) continue;
      EXPECT_EQ(out.rows, test.rows);
      EXPECT_EQ(out.line_end, test.line_end);
    }
  }
}

struct TornCase {
  const char* what;
  std::string unended;  // after the header and its line end
  std::string end;      // what ends it
};

// A row cut short gets what keeps any reader from taking it for a row: one field too many
// where it reads as one, and the rest of a character it cuts.
TEST(JournalReader, EndsATornLineSoThatItReadsAsNoRow) {
  const TornCase cases[] = {
      {"InTheName", ",1,1,Ordos,0,Pa", ",,,,,,\r\n"},
      {"BeforeTheName", ",1,1,Ordos,0,", ",,,,,,\r\n"},
      {"InTheRank", ",1,1,Ordos,", "\r\n"},
      {"InAQuotedName", ",1,1,Ordos,0,\"Smith,", "\",,,,,,\r\n"},
      {"AfterALineBreakInAQuotedName", ",1,1,Ordos,0,\"'\r", "\",,,,,,\r\n"},
      {"AfterADoubledQuote", ",1,1,Ordos,0,\"The \"\"", "\",,,,,,\r\n"},
      {"AtAQuoteThatMayCloseTheName", ",1,1,Ordos,0,\"The \"", ",,,,,,\r\n"},
      {"InAQuotedRank", ",1,1,Ordos,\"0", "\"\r\n"},
      {"InACharacter", ",1,1,Ordos,0,J\xC3", "\x80,,,,,,\r\n"},
      {"InACharacterOfThree", ",1,1,Ordos,0,\xE2\x82", "\x80,,,,,,\r\n"},
      {"Nowhere", "", ""},
  };
  for (const TornCase& test : cases) {
    SCOPED_TRACE(test.what);
    int rows = 0;
    JournalReader reader([&rows](const JournalRow&) { ++rows; });
    EXPECT_TRUE(reader.blank());
    reader.Feed(kStart + test.unended);
    EXPECT_FALSE(reader.blank());
    EXPECT_EQ(reader.EndLine(), test.end);
    reader.Feed(test.end + ",2,1,Ordos,0,Next\r\n");
    reader.Finish();
    EXPECT_EQ(reader.kind(), JournalTextKind::kJournal);
    EXPECT_EQ(rows, 1);
  }
}

const std::string kAnn = " 850|3|Har|5|Ann";
const std::string kCy = "  75|1|Atr|1|Cy";
const std::string kBob = " 990|4|Har|3|Bob";

std::string Row(const char* first_seen, const std::string& archive_line,
                const JournalDialect& dialect = {}) {
  return FormatJournalRow({first_seen, *ReadGameRecord(archive_line)}, dialect);
}

class Journal : public ::testing::Test {
 protected:
  std::string Text() const { return folder.Read("ScoreJournal.csv"); }
  void WriteText(const std::string& text) const { folder.Write("ScoreJournal.csv", text); }
  // A read that added the lines to the archive.
  void Read(const std::vector<std::string>& lines) {
    for (const auto& line : lines) archive.Add(line);
    journal.Record(lines, kStamp);
  }
  // Ann, of the archive, and a journal of this text, read whole; then a read that finds Bob.
  void ReadBobAfter(const std::string& text) {
    WriteText(text);
    archive.Add(kAnn);
    Settle();
    Read({kBob});
  }
  // The steps until none is due; their number.
  int Settle() {
    int steps = 1;
    while (journal.Step(archive)) ++steps;
    return steps;
  }

  TempFolder folder;
  ArchiveList archive;
  ScoreJournal journal{folder.path()};
};

// The first read's rows wait for the journal's reading, which the steps do; then the games of
// the archive that it lacks get rows without a date.
TEST_F(Journal, RowsWaitUntilTheJournalIsReadWhole) {
  const std::string earlier = kStart + Row("", kAnn);
  WriteText(earlier);
  archive.AddAll({kAnn, kCy, "1500|9|Atr|B|Kell Arno "});
  Read({kBob, "   0|0|Smg|0|"});
  EXPECT_EQ(Text(), earlier);
  EXPECT_EQ(journal.Waiting(), 1u);
  EXPECT_FALSE(journal.Note());
  Settle();
  EXPECT_EQ(Text(), earlier + Row(kStamp, kBob) + Row("", kCy));
  EXPECT_EQ(journal.Waiting(), 0u);

  Read({" 301|2|Har|3|Ann", " 850|3|Har|5|ANN"});  // appended at once now
  EXPECT_EQ(Text(), earlier + Row(kStamp, kBob) + Row("", kCy) + Row(kStamp, " 301|2|Har|3|Ann") +
                        Row(kStamp, " 850|3|Har|5|ANN"));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"ScoreJournal.csv"});
}

TEST_F(Journal, StartsAJournalWhereThereIsNone) {
  archive.Add(kAnn);
  Read({kBob});
  Settle();
  EXPECT_EQ(Text(), kStart + Row(kStamp, kBob) + Row("", kAnn));
}

// The first start on a large archive makes the journal's rows a bounded share a step, and each
// game gets its row once however the archive changes between the steps.
TEST_F(Journal, MakesTheRowsOfALargeArchiveInStepsEachGameOnce) {
  std::vector<std::string> games;
  for (int i = 0; i < 2 * kJournalStepGames + 5; ++i) {
    games.push_back(std::to_string(1000 + i % 9000) + "|3|Ord|5|P" + std::to_string(i));
  }
  archive.AddAll(games);
  journal.Step(archive);  // finds no journal
  journal.Step(archive);  // looks up the first share
  EXPECT_EQ(journal.Waiting(), static_cast<size_t>(kJournalStepGames));
  archive.Add("   1|1|Atr|0|Early");  // before the share looked up
  archive.Add(games[0] + "x");
  archive.Add("1001|3|ORD|5|P1");  // takes the place of games[1], looked up already
  archive.DeleteCaseRepeats();
  Settle();
  const std::string text = Text();
  EXPECT_EQ(std::ranges::count(text, '\n'), 1 + static_cast<long>(games.size()));
  for (const std::string& game : {games[0], games[2], games.back()}) {
    EXPECT_NE(text.find(Row("", game)), std::string::npos) << game;
  }
}

// A step reads a piece of the journal; a large one takes as many steps as it has pieces.
TEST_F(Journal, ReadsALargeJournalInPiecesOfBoundedSize) {
  std::string text = kStart;
  for (int i = 0; text.size() < 5 * kJournalStepBytes; ++i) {
    text += Row(kStamp, std::to_string(1000 + i % 30000) + "|5|Ord|7|P" + std::to_string(i));
  }
  WriteText(text);
  archive.Add(kAnn);
  // The start, the pieces, the completion, the waiting file's save, the append.
  EXPECT_EQ(Settle(), 1 + static_cast<int>(text.size() / kJournalStepBytes + 1) + 3);
  EXPECT_EQ(Text(), text + Row("", kAnn));
}

struct DialectCase {
  const char* what;
  std::string before;  // holds Ann's row
  std::string after;   // the text once Bob's row is appended
};

class JournalDialects : public Journal, public ::testing::WithParamInterface<DialectCase> {};

// What a spreadsheet saved stays as it is, and the new row follows its dialect; the games its
// rows hold are known, whatever their order, quotes or line ends.
TEST_P(JournalDialects, KeepsTheFileAndWritesInItsDialect) {
  ReadBobAfter(GetParam().before);
  EXPECT_EQ(Text(), GetParam().after);
  EXPECT_FALSE(journal.Note());
}

const std::string kAnnRow = Row("2024-01-02T03:04:05-05:00", kAnn);
const JournalDialect kSemicolonLf{.separator = ';', .line_end = "\n"};
const JournalDialect kWithANote{.fields = 7};
const std::string kNotedHeader = "first_seen,score,level,house,rank,player,note\r\n";
const std::string kNotedAnnRow =
    "2024-01-02T03:04:05-05:00,850,3,Harkonnen,5,Ann,\"two\r\nlines\"\r\n";
const JournalDialect kReordered{
    .separator = '\t', .line_end = "\r", .places = {5, 4, 3, 2, 1, 0}, .fields = 7};

std::string FiftyRows(const JournalDialect& dialect) {
  std::string rows;
  for (int i = 0; i < 50; ++i) rows += Row(kStamp, std::to_string(100 + i) + "|1|Atr|0|x", dialect);
  return rows;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JournalDialects,
    ::testing::Values(
        DialectCase{"Own", kStart + kAnnRow, kStart + kAnnRow + Row(kStamp, kBob)},
        DialectCase{"SemicolonLf",
                    "first_seen;score;level;house;rank;player\n" + Row("", kAnn, kSemicolonLf),
                    "first_seen;score;level;house;rank;player\n" + Row("", kAnn, kSemicolonLf) +
                        Row(kStamp, kBob, kSemicolonLf)},
        DialectCase{"ReorderedTabCrWithANote",
                    "player\trank\thouse\tlevel\tscore\tfirst_seen\tnote\r" +
                        Row("", kAnn, kReordered) + FiftyRows(kReordered),
                    "player\trank\thouse\tlevel\tscore\tfirst_seen\tnote\r" +
                        Row("", kAnn, kReordered) + FiftyRows(kReordered) +
                        Row(kStamp, kBob, kReordered)},
        // The line break belongs to the quoted field: Ann's row is one row, and no second.
        DialectCase{"LineBreakInAQuotedFieldOfItsOwn", kNotedHeader + kNotedAnnRow,
                    kNotedHeader + kNotedAnnRow + Row(kStamp, kBob, kWithANote)},
        DialectCase{"EveryFieldQuoted",
                    "\"first_seen\",\"score\",\"level\",\"house\",\"rank\",\"player\"\r\n"
                    "\"2024-01-02T03:04:05-05:00\",\"850\",\"3\",\"Harkonnen\",\"5\",\"Ann\"\r\n",
                    "\"first_seen\",\"score\",\"level\",\"house\",\"rank\",\"player\"\r\n"
                    "\"2024-01-02T03:04:05-05:00\",\"850\",\"3\",\"Harkonnen\",\"5\",\"Ann\"\r\n" +
                        Row(kStamp, kBob)},
        // Its last row lacks its line end: it counts, and the next row starts a line of its own.
        DialectCase{"UnendedRow", kStart + kAnnRow.substr(0, kAnnRow.size() - 2),
                    kStart + kAnnRow + Row(kStamp, kBob)},
        // A row cut short stays as it is; the next row starts a line of its own.
        DialectCase{"TornRow", kStart + kAnnRow + ",12,3,Ha",
                    kStart + kAnnRow + ",12,3,Ha\r\n" + Row(kStamp, kBob)},
        DialectCase{
            "HeaderOnly", "first_seen,score,level,house,rank,player",
            "first_seen,score,level,house,rank,player\r\n" + Row("", kAnn) + Row(kStamp, kBob)},
        DialectCase{"MarkOnly", "\xEF\xBB\xBF", kStart + Row("", kAnn) + Row(kStamp, kBob)},
        DialectCase{"Empty", "", kStart + Row("", kAnn) + Row(kStamp, kBob)}),
    [](const auto& test) { return std::string(test.param.what); });

struct RefusedCase {
  const char* what;
  std::string text;
  const char* note;
};

class RefusedJournal : public Journal, public ::testing::WithParamInterface<RefusedCase> {};

// A journal that is not UTF-8 or has no header the program knows is never written to: its rows
// wait, and the note says why; once the file is mended, they come.
TEST_P(RefusedJournal, IsNeverWrittenAndItsRowsWait) {
  ReadBobAfter(GetParam().text);
  EXPECT_EQ(Text(), GetParam().text);
  EXPECT_EQ(journal.Note(), "ScoreJournal.csv " + std::string(GetParam().note));
  journal.Keep();
  EXPECT_EQ(folder.Read("ScoreJournalWaiting.csv"), kStart + Row(kStamp, kBob));

  WriteText(kStart);
  Read({});
  Settle();
  EXPECT_EQ(Text(), kStart + Row(kStamp, kBob) + Row("", kAnn));
  EXPECT_FALSE(journal.Note());
  EXPECT_FALSE(folder.Exists("ScoreJournalWaiting.csv"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedJournal,
    ::testing::Values(RefusedCase{"Utf16",
                                  std::string("\xFF\xFE"
                                              "f\0i\0r\0s\0t\0",
                                              12),
                                  "is not UTF-8 (it is UTF-16): 1 row waits; save it as CSV UTF-8"},
                      RefusedCase{"Windows1252", kStart + ",1,1,Atreides,0,J\xF6rg\r\n",
                                  "is not UTF-8: 1 row waits; save it as CSV UTF-8"},
                      RefusedCase{"OtherHeader", "date;points\r\n",
                                  "lacks its header line: 1 row waits; put the header back"},
                      // However long its first line, ended or not.
                      RefusedCase{"LongFirstLine", std::string(70 * 1024, 'x') + "\n",
                                  "lacks its header line: 1 row waits; put the header back"},
                      RefusedCase{"LongUnendedFirstLine", std::string(kJournalStepBytes + 7, 'x'),
                                  "lacks its header line: 1 row waits; put the header back"}),
    [](const auto& test) { return std::string(test.param.what); });

// Between two appends of the program, another program appended a row, or a spreadsheet saved
// the journal again, longer or shorter: nothing of it is lost, and no game gets a second row.
TEST_F(Journal, ReadsWhatOthersWroteSinceBeforeItAppends) {
  archive.Add(kAnn);
  Settle();
  const std::string ours = kStart + Row("", kAnn);
  ASSERT_EQ(Text(), ours);

  const std::string appended = ours + Row("2024-11-01T10:00:00Z", kCy);
  WriteText(appended);
  Read({kCy, kBob});
  EXPECT_EQ(Text(), appended + Row(kStamp, kBob));

  const std::string quoted =
      "\"first_seen\";\"score\";\"level\";\"house\";\"rank\";\"player\"\n"
      "\"\";\"850\";\"3\";\"Harkonnen\";\"5\";\"Ann\"\n"
      "\"2024-11-01T10:00:00Z\";\"75\";\"1\";\"Atreides\";\"1\";\"Cy\"\n"
      "\"2024-12-14T17:35:02+01:00\";\"990\";\"4\";\"Harkonnen\";\"3\";"
      "\"Bob\"\n";
  WriteText(quoted);
  const std::string dee = "  60|1|Ord|0|Dee";
  Read({dee});
  EXPECT_EQ(Text(), quoted);  // read again first, in steps
  Settle();
  EXPECT_EQ(Text(), quoted + Row(kStamp, dee, kSemicolonLf));

  // Rows taken out come back, without their dates, once the next row is due.
  const std::string shorter = kStart + Row("", kAnn);
  WriteText(shorter);
  const std::string eve = "  40|1|Ord|0|Eve";
  Read({eve});
  Settle();
  EXPECT_EQ(Text(), shorter + Row(kStamp, eve) + Row("", dee) + Row("", kCy) + Row("", kBob));
}

// Rows that cannot be written wait, before the erase and at the close in the waiting file, and
// come with their first_seen once the journal takes them, in this run or the next.
TEST_F(Journal, RowsThatCannotBeWrittenWaitWithTheirDates) {
  WriteText(kStart);
  archive.Add(kAnn);
  Settle();
  fs::permissions(folder / "ScoreJournal.csv", fs::perms::owner_read);
  Read({kBob});
  EXPECT_EQ(Text(), kStart + Row("", kAnn));
  EXPECT_EQ(journal.Note(),
            "ScoreJournal.csv in use or read-only (File access denied): 1 row waits; close it "
            "elsewhere");
  journal.Keep();
  EXPECT_EQ(folder.Read("ScoreJournalWaiting.csv"), kStart + Row(kStamp, kBob));

  ScoreJournal next_run(folder.path());  // the program closed; the journal is writable again
  fs::permissions(folder / "ScoreJournal.csv", fs::perms::owner_all);
  while (next_run.Step(archive)) {
  }
  EXPECT_EQ(Text(), kStart + Row("", kAnn) + Row(kStamp, kBob));
  EXPECT_FALSE(folder.Exists("ScoreJournalWaiting.csv"));

  journal.Record({}, kStamp);  // the first run, had it gone on, finds its row written
  journal.Keep();
  EXPECT_EQ(Text(), kStart + Row("", kAnn) + Row(kStamp, kBob));
}

// A run killed in the middle of an append left the row it wrote cut short, and the row in the
// waiting file, which it saves first: the next run ends the torn line so that it reads as no
// row, also where it was cut in the name, and appends the row whole. Cut right before its line
// end, the row is whole: it stays the only one.
TEST_F(Journal, ARowThatAKillCutShortIsWrittenWholeByTheNextRun) {
  archive.Add(kAnn);
  const std::string bob = Row(kStamp, kBob);
  const std::string ends[] = {"\r\n" + bob, ",,,,,,\r\n" + bob, ""};
  for (const size_t cut : {size_t{20}, bob.size() - 4, bob.size() - 2}) {
    SCOPED_TRACE(cut);
    WriteText(kStart + Row("", kAnn) + bob.substr(0, cut));
    folder.Write("ScoreJournalWaiting.csv", kStart + bob);
    ScoreJournal next_run(folder.path());
    while (next_run.Step(archive)) {
    }
    const std::string& ended = cut == 20 ? ends[0] : cut == bob.size() - 4 ? ends[1] : ends[2];
    EXPECT_EQ(Text(), kStart + Row("", kAnn) + bob.substr(0, cut) + ended);
    EXPECT_FALSE(folder.Exists("ScoreJournalWaiting.csv"));
    int rows = 0;
    ReadJournalText(Text(), [&rows](const JournalRow&) { ++rows; });
    EXPECT_EQ(rows, 2);
  }
}

// A row as journal_rows.py prints what Python's csv module reads: its fields joined by 1Fh.
std::string PythonLine(const std::vector<std::string>& fields) {
  std::string joined;
  for (size_t i = 0; i < fields.size(); ++i) joined += (i == 0 ? "" : "\x1F") + fields[i];
  return joined + "\n";
}

// A row cut short inside a quoted name has its quote closed before its line end: a
// spreadsheet reads it as one line of too many fields, and every whole row after it as a row.
TEST_F(Journal, ARowCutInsideAQuotedNameEndsForASpreadsheetToo) {
  const std::string smith = " 990|4|Har|3|Smith, J.";
  const std::string row = Row(kStamp, smith);
  const std::string torn = row.substr(0, row.find("Smith") + 3);
  WriteText(kStart + Row("", kAnn) + torn);
  folder.Write("ScoreJournalWaiting.csv", kStart + row);
  archive.AddAll({kAnn, smith});
  Settle();
  Read({kCy});
  EXPECT_EQ(Text(), kStart + Row("", kAnn) + torn + "\",,,,,,\r\n" + row + Row(kStamp, kCy));

  const auto output = testing::RunPythonScript("journal_rows.py", folder / "ScoreJournal.csv");
  if (!output) GTEST_SKIP() << "no Python to run here";
  EXPECT_EQ(output->text,
            PythonLine({"", "850", "3", "Harkonnen", "5", "Ann"}) + "(12) " +
                PythonLine({kStamp, "990", "4", "Harkonnen", "3", "Smi", "", "", "", "", "", ""}) +
                PythonLine({kStamp, "990", "4", "Harkonnen", "3", "Smith, J."}) +
                PythonLine({kStamp, "75", "1", "Atreides", "1", "Cy"}));
}

struct UnreadableCase {
  const char* what;
  std::string text;
  const char* note;
  std::string first_run;  // the rows the journal gets of it in the first run
};

class UnreadableWaitingFile : public Journal,
                              public ::testing::WithParamInterface<UnreadableCase> {};

// A waiting file saved again in another encoding or without its header is kept as it is, and the
// note says so; the archive's games wait for it, as it may hold their dates. Once it reads
// again, its rows come with their dates, and it goes.
TEST_P(UnreadableWaitingFile, IsKeptAsItIsAndTheGamesWaitForIt) {
  WriteText(kStart);
  folder.Write("ScoreJournalWaiting.csv", GetParam().text);
  archive.AddAll({kAnn, kBob});
  Settle();
  journal.Close();
  EXPECT_EQ(Text(), kStart + GetParam().first_run);
  EXPECT_EQ(folder.Read("ScoreJournalWaiting.csv"), GetParam().text);
  EXPECT_EQ(journal.WaitingNote(), "ScoreJournalWaiting.csv " + std::string(GetParam().note));
  EXPECT_FALSE(journal.Note());

  folder.Write("ScoreJournalWaiting.csv", kStart + Row(kStamp, kBob));
  ScoreJournal next_run(folder.path());
  while (next_run.Step(archive)) {
  }
  EXPECT_EQ(Text(), kStart + Row(kStamp, kBob) + Row("", kAnn));
  EXPECT_FALSE(folder.Exists("ScoreJournalWaiting.csv"));
  EXPECT_FALSE(next_run.WaitingNote());
}

std::string Utf16(std::string_view ascii) {
  std::string text = "\xFF\xFE";
  for (const char c : ascii) text += std::string{c, '\0'};
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableWaitingFile,
    ::testing::Values(
        UnreadableCase{"Utf16",
                       Utf16("first_seen,score,level,house,rank,player\r\n" + Row(kStamp, kBob)),
                       "is not UTF-8 (it is UTF-16): kept as it is; save it as CSV UTF-8"},
        UnreadableCase{"Windows1252", kStart + Row(kStamp, kBob) + ",1,1,Atreides,0,J\xF6rg\r\n",
                       "is not UTF-8: kept as it is; save it as CSV UTF-8", Row(kStamp, kBob)},
        UnreadableCase{"OtherHeader", "Datum;Punkte\r\n" + Row(kStamp, kBob),
                       "lacks its header line: kept as it is; put the header back"}),
    [](const auto& test) { return std::string(test.param.what); });

// What a spreadsheet sees: the file read by Python's csv module, as UTF-8 with its mark.
TEST_F(Journal, ReadsBackInASpreadsheetWithEveryGameOnce) {
  archive.AddAll({" 850|3|Har|5|Smith, J.", " 900|5|Ord|7|The \"Baron\"",
                  " 120|1|Smg|0|J\xF6rg \x80\x9F", "1000|9|Atr|B| Kell|Arno ",
                  " 850|3|Har|5|Smith, J.", "0850|3|Har|5|Smith, J.", "1500|9|Atr|B|Kell Arno ",
                  "   0|0|Smg|0|", "  10|1|\xC4\xE9\xFF|0|=1+2"});
  Settle();
  Read({" 777|6|Har|8|Last"});

  const auto output = testing::RunPythonScript("journal_rows.py", folder / "ScoreJournal.csv");
  if (!output) GTEST_SKIP() << "no Python to run here";
  ASSERT_TRUE(output->succeeded) << output->text;
  // In the archive's order, which has " 850" before "0850", the same game.
  EXPECT_EQ(output->text,
            PythonLine({"", "10", "1", "\xC3\x84\xC3\xA9\xC3\xBF", "0", "'=1+2"}) +
                PythonLine({"", "120", "1", "Smuggler", "0", "J\xC3\xB6rg \xE2\x82\xAC\xC5\xB8"}) +
                PythonLine({"", "850", "3", "Harkonnen", "5", "Smith, J."}) +
                PythonLine({"", "900", "5", "Ordos", "7", "The \"Baron\""}) +
                PythonLine({"", "1000", "9", "Atreides", "11", " Kell|Arno "}) +
                PythonLine({kStamp, "777", "6", "Harkonnen", "8", "Last"}));
}

}  // namespace
}  // namespace varnholt
