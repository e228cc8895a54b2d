// The statistics page: its figures, its escaping, and the page itself as another program reads
// it (well-formed, self-contained) for an empty archive, one game and a full archive.
#include "core/stats_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "core/journal.h"
#include "core/journal_rows.h"
#include "core/journal_text.h"
#include "core/svg_charts.h"
#include "fixtures.h"

namespace varnholt {
namespace {

using testing::RunPythonScript;
using testing::TempFolder;

constexpr int64_t kNow = 1900000000;        // March 2030
constexpr int64_t kFarFuture = 7258118400;  // 2200
const std::string kStart(kJournalStart);

// The moment of the day of the year, counted from 1, at noon UTC.
std::string IsoOfDay(int year, int day) {
  using namespace std::chrono;
  const year_month_day date{sys_days(std::chrono::year(year) / January / 1) + days(day - 1)};
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT12:00:00Z", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

TEST(UtcSecondsOfIso, ReadsTheOffsetAndRefusesOtherTexts) {
  EXPECT_EQ(UtcSecondsOfIso("1970-01-01T00:00:00Z"), 0);
  EXPECT_EQ(UtcSecondsOfIso("2024-12-14T17:35:02+01:00"), 1734194102);
  EXPECT_EQ(UtcSecondsOfIso("2024-12-14T17:35:02-05:30"), 1734217502);
  EXPECT_EQ(UtcSecondsOfIso("2000-02-29T00:00:00+00:00"), 951782400);
  for (const char* text : {"", "2024-12-14", "2024-12-14 17:35:02+01:00", "2024-12-14T17:35:02",
                           "2024-12-14T17:35:02+0100", "2023-02-29T00:00:00Z",
                           "2024-13-01T00:00:00Z", "2024-12-14T17:35:02+01:00 "}) {
    EXPECT_FALSE(UtcSecondsOfIso(text)) << text;
  }
}

TEST(HtmlEscaped, EscapesMarkupAndReplacesControlCharacters) {
  EXPECT_EQ(HtmlEscaped("<b>&\"'</b>"), "&lt;b&gt;&amp;&quot;&#39;&lt;/b&gt;");
  EXPECT_EQ(HtmlEscaped("a\tb\x01"
                        "c\x7F"),
            "a\tb\xEF\xBF\xBD"
            "c\xEF\xBF\xBD");
  // U+0081 (a byte the code page leaves unassigned) is a control; U+00A0 and U+00E4 are not.
  EXPECT_EQ(HtmlEscaped("\xC2\x81|\xC2\xA0|\xC3\xA4"), "\xEF\xBF\xBD|\xC2\xA0|\xC3\xA4");
}

TEST(StatsFigures, CountHousesRankTheBestAndOrderTheJournalByTime) {
  ArchiveList archive;
  archive.AddAll({" 900|3|Har|5|Ann", " 950|4|Atr|5|Bob", " 900|5|Ord|6|Cy", " 100|1|???|0|Dee",
                  "1500|9|Atr|B|Kell Arno ", "   0|0|Smg|0|", " 120|2|Smg|1|Eve", "nonsense"});
  const std::string journal =
      std::string(kJournalStart) + ",900,3,Harkonnen,5,Ann\r\n" +
      "2024-12-14T17:35:02+01:00,950,4,Atreides,5,Bob\r\n" +
      "2024-12-14T12:00:00-05:00,900,5,Ordos,6,Cy\r\n" +      // later, by its offset
      "2024-11-30T23:59:59+00:00,120,2,Smuggler,1,Eve\r\n" +  // a month earlier
      // No games, as an earlier program wrote them: the default line, an erased slot.
      "2024-12-14T10:00:00+00:00,1500,9,Atreides,11,\"Kell Arno \"\r\n" +
      "2024-12-14T10:00:00+00:00,0,0,Smuggler,0,\r\n" +
      "2024-12-16T00:00:00+00:00,100,1\r\n" +       // torn: no row
      "2024-12-15T00:00:00+00:00,100,1,???,0,Dee";  // unended, a row all the same
  const StatsFigures figures = GatherStatsFigures(archive, journal, kNow);

  EXPECT_EQ(figures.games, 5);
  EXPECT_EQ(figures.houses,
            (std::vector<std::pair<std::string, int>>{
                {"Atreides", 1}, {"Harkonnen", 1}, {"Ordos", 1}, {"Smuggler", 1}, {"???", 1}}));
  std::vector<std::string> best;
  for (const GameRecord& game : figures.best_games) best.push_back(game.player);
  EXPECT_EQ(best, (std::vector<std::string>{"Bob", "Ann", "Cy", "Eve", "Dee"}));
  // The report counts every line that reads as a game, the default line too; the page its games.
  EXPECT_EQ(CountMissions(archive).cells[8][0].count, 1);
  EXPECT_EQ(figures.missions.cells[8][0].count, 0);
  EXPECT_EQ(figures.missions.totals[0], 5);

  EXPECT_EQ(figures.journal_rows, 5);
  EXPECT_EQ(figures.dated.count, 4);
  EXPECT_EQ(figures.dated.months,
            (std::map<int32_t, int>{{2024 * 12 + 10, 1}, {2024 * 12 + 11, 3}}));
  EXPECT_EQ(figures.dated.first, *UtcSecondsOfIso("2024-11-30T23:59:59+00:00"));
  EXPECT_EQ(figures.dated.last, *UtcSecondsOfIso("2024-12-15T00:00:00+00:00"));
  std::vector<std::string> bests;
  for (size_t level = 0; level < figures.dated.bests.size(); ++level) {
    for (const TimePoint& point : figures.dated.bests[level]) {
      bests.push_back(std::to_string(level + 1) + ": " + std::to_string(point.value));
    }
  }
  EXPECT_EQ(bests, (std::vector<std::string>{"1: 100.000000", "2: 120.000000", "4: 950.000000",
                                             "5: 900.000000"}));
}

// Pages compared, and where they part when they do, without the whole pages.
void ExpectSamePage(const std::string& page, const std::string& expected) {
  const auto [at, expected_at] = std::ranges::mismatch(page, expected);
  const auto offset = at - page.begin();
  EXPECT_TRUE(page == expected) << "they part at byte " << offset << ": "
                                << page.substr(static_cast<size_t>(offset), 120) << "\ninstead of "
                                << expected.substr(static_cast<size_t>(offset), 120);
}

// A made-up journal: `rows` rows of scores and levels from -1 to 10, houses and names of a few,
// dated from 1990 to 2029 in several offsets, one in ten without a date, one in twenty with a
// date that is none and one in two hundred in 2100; dates out of order, and runs of rows of one
// moment.
std::string VariedRows(int rows, const JournalDialect& dialect = {}) {
  static constexpr std::string_view kOffsets[] = {"Z", "+01:00", "-05:00", "+14:00", "-12:00"};
  std::string text;
  uint64_t dice = 7;
  const auto roll = [&dice](int sides) {
    dice = dice * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>((dice >> 33) % static_cast<uint64_t>(sides));
  };
  char first_seen[40] = "";
  for (int i = 0; i < rows; ++i) {
    const int kind = roll(200);
    if (kind < 20) {
      first_seen[0] = '\0';
    } else if (kind < 30) {
      std::snprintf(first_seen, sizeof first_seen, "2024-02-30T10:00:00Z");
    } else if (kind == 30) {
      std::snprintf(first_seen, sizeof first_seen, "2100-01-01T00:00:00Z");
    } else if (kind > 60 || first_seen[0] == '\0') {  // else the moment of the row before
      std::snprintf(first_seen, sizeof first_seen, "%04d-%02d-%02dT%02d:%02d:00%s", 1990 + roll(40),
                    1 + roll(12), 1 + roll(28), roll(24), roll(60),
                    std::string(kOffsets[roll(5)]).c_str());
    }
    const GameRecord game{roll(3000), roll(12) - 1,
                          std::string(HouseCodes[static_cast<size_t>(roll(4))]), roll(12),
                          "P" + std::to_string(roll(50))};
    text += FormatJournalRow({first_seen, game}, dialect);
  }
  return text;
}

// The page as of each moment, from figures gathered row by row in the journal's order, is the
// page of the journal read whole at that moment: moments before some dates, as a clock set back
// gives them, included.
TEST(JournalFigures, GiveThePageOfAReadingAtAnyLaterMoment) {
  const std::string journal = kStart + VariedRows(1200);
  JournalFigures gathered;
  ReadJournalText(journal, [&](const JournalRow& row) { gathered.Add(row); });
  for (const char* now : {"2031-12-31T00:00:00Z", "2024-06-01T00:00:00Z", "2010-01-01T12:00:00Z",
                          "2000-06-01T00:00:00Z"}) {
    SCOPED_TRACE(now);
    const int64_t seconds = *UtcSecondsOfIso(now);
    StatsFigures figures = GatherStatsFigures(ArchiveList());
    ASSERT_TRUE(gathered.Fill(seconds, figures));
    ExpectSamePage(StatsPageHtml(figures),
                   StatsPageHtml(GatherStatsFigures(ArchiveList(), journal, seconds)));
  }
}

// The new bests are those of the games in time order, whatever the order of their rows: a row
// dated before others may end their being bests; of rows of one moment, the later comes after.
// A game's month is that of its local date.
TEST(JournalFigures, TakeTheNewBestsInTimeOrder) {
  const std::string journal = kStart +
                              "2024-03-01T00:00:00Z,500,3,Ordos,0,A\r\n"
                              "2024-01-01T00:00:00Z,100,3,Ordos,0,B\r\n"
                              "2024-02-01T00:00:00Z,900,3,Ordos,0,C\r\n"
                              "2024-02-01T00:00:00Z,950,3,Ordos,0,D\r\n"
                              "2024-02-01T00:00:00Z,950,3,Ordos,0,E\r\n"
                              "2023-12-31T23:00:00-02:00,300,3,Ordos,0,F\r\n";
  const DatedFigures dated = GatherStatsFigures(ArchiveList(), journal, kNow).dated;
  std::vector<std::pair<int64_t, double>> bests;
  for (const TimePoint& point : dated.bests[2]) bests.emplace_back(point.utc_seconds, point.value);
  const int64_t february = *UtcSecondsOfIso("2024-02-01T00:00:00Z");
  EXPECT_EQ(bests, (std::vector<std::pair<int64_t, double>>{
                       {*UtcSecondsOfIso("2024-01-01T00:00:00Z"), 100},
                       {*UtcSecondsOfIso("2024-01-01T01:00:00Z"), 300},
                       {february, 900},
                       {february, 950}}));
  EXPECT_EQ(dated.months,
            (std::map<int32_t, int>{
                {2023 * 12 + 11, 1}, {2024 * 12, 1}, {2024 * 12 + 1, 3}, {2024 * 12 + 2, 1}}));
}

// The figures keep the latest thousand dated games one by one: of 1100 games a day apart, a
// page before the 77th leaves out more than they keep, and needs the journal read again; a page
// after it does not.
TEST(JournalFigures, NeedTheJournalForAPageBeforeTooManyOfItsDates) {
  JournalFigures gathered;
  for (int day = 1; day <= 1100; ++day) {
    gathered.Add({IsoOfDay(2030, day), {100, 1, "Ord", 0, "P"}});
  }
  StatsFigures figures;
  EXPECT_FALSE(gathered.Fill(*UtcSecondsOfIso(IsoOfDay(2030, 60)), figures));
  EXPECT_EQ(figures.journal_rows, 0);
  EXPECT_TRUE(gathered.Fill(*UtcSecondsOfIso(IsoOfDay(2030, 100)), figures));
  EXPECT_EQ(figures.dated.count, 101);
  EXPECT_EQ(figures.dated_too_late, 999);
}

// The labels below a chart's bars or along its time axis: their texts, and whether each stays
// inside the picture, judged by its anchor and the width of its characters.
struct AxisLabels {
  std::vector<std::string> texts;
  bool inside = true;
};

AxisLabels LabelsOf(const std::string& svg, int width) {
  AxisLabels labels;
  static const std::regex kTick(
      "<text class=\"tick\" x=\"([0-9.]+)\" y=\"([0-9.]+)\" "
      "text-anchor=\"([a-z]+)\">([^<]*)</text>");
  for (std::sregex_iterator it(svg.begin(), svg.end(), kTick), end; it != end; ++it) {
    const double x = std::stod((*it)[1]);
    const std::string anchor = (*it)[3];
    const std::string text = (*it)[4];
    const double half = static_cast<double>(text.size()) * 6.5 / 2;
    if (std::stod((*it)[2]) < 100) continue;  // the value axis's, at the left
    labels.texts.push_back(text);
    const double right = anchor == "end" ? x : anchor == "start" ? x + 2 * half : x + half;
    labels.inside = labels.inside && right <= width;
  }
  return labels;
}

// The last month's label is whole: it ends at the picture's edge where it would run past it.
TEST(SvgCharts, LabelsBelowTheBarsStayInsideThePicture) {
  for (int months = 1; months <= 120; ++months) {
    BarChart chart{.series = {{"games", "#000", {}}}, .size = {900, 260}};
    for (int i = 0; i < months; ++i) {
      chart.categories.push_back(std::to_string(2026 + i / 12) + "-" + std::to_string(10 + i % 12));
      chart.series[0].values.push_back(i);
    }
    EXPECT_TRUE(LabelsOf(DrawBarChart(chart), 900).inside) << months << " months";
  }
}

// A day's games get labels of their hours, each once; longer times get dates, each once.
TEST(SvgCharts, TimeAxisLabelsAreDistinct) {
  const std::vector<StepLine> lines = {{"Level 1", "#000", {{1734194102, 100}, {1734197702, 200}}}};
  const TimeRange ranges[] = {{1734194102, 1734197702},
                              {1734194102, 1734194102},
                              {1734194102, 1734194102 + 2 * 86400},
                              {1734194102, 1734194102 + 40 * 86400}};
  for (const TimeRange& range : ranges) {
    const AxisLabels labels = LabelsOf(DrawStepLineChart(lines, range, {900, 260}), 900);
    std::vector<std::string> distinct = labels.texts;
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_EQ(distinct, labels.texts);
    EXPECT_GE(labels.texts.size(), 2u);
    EXPECT_TRUE(labels.inside);
  }
}

// The best scores over time run to the last game of the journal, not to the last new best.
TEST(StatsPage, BestOverTimeRunsToTheLastGame) {
  const std::string journal = std::string(kJournalStart) +
                              "2024-01-01T12:00:00Z,900,1,Ordos,0,Best\r\n"
                              "2024-03-01T12:00:00Z,100,1,Ordos,0,Later\r\n";
  const std::string page = StatsPageHtml(GatherStatsFigures(ArchiveList(), journal, kNow));
  EXPECT_NE(page.find(">2024-03-01</text>"), std::string::npos);
}

// Every row a new best, over 200,000 rows and a century of dates, some of them before what the
// page draws, and an archive of a thousand house codes: each line keeps at most 80
// points, the months become years, and the page stays under 200 KB.
TEST(StatsPage, StaysSmallWhateverItHolds) {
  ArchiveList archive;
  std::string journal(kJournalStart);
  for (int i = 0; i < 200000; ++i) {
    const int level = 1 + i % 9;
    char first_seen[40];
    std::snprintf(first_seen, sizeof first_seen, "%04d-%02d-%02dT%02d:00:00Z", 1990 + i / 2000,
                  1 + i / 100 % 12, 1 + i % 28, i % 24);
    journal += FormatJournalRow({first_seen, {i, level, "Ord", 0, "P" + std::to_string(i)}});
    if (i < 1000) {
      archive.Add(std::to_string(i) + "|" + std::to_string(level) + "|X" +
                  std::to_string(10 + i % 90) + "|0|" + "P" + std::to_string(i));
    }
  }
  const StatsFigures figures = GatherStatsFigures(archive, journal, kFarFuture);
  EXPECT_EQ(figures.dated_too_early, 16000);
  EXPECT_LE(figures.houses.size(), 4u + 8u + 1u);
  const std::string page = StatsPageHtml(figures);
  EXPECT_LT(page.size(), 200u * 1024u);
  size_t circles = 0;
  for (size_t at = 0; (at = page.find("<circle", at)) != std::string::npos; ++at) ++circles;
  EXPECT_LE(circles, 9u * 80u);
  EXPECT_NE(page.find("Games per year"), std::string::npos);
  EXPECT_NE(page.find("Left out: 16000 dated before 1998 and 0 dated after"), std::string::npos);
}

// A clock set to the year 9999: the page draws from the first game to that year, in bars of
// many years.
TEST(StatsPage, DrawsUpToTheYear9999) {
  const std::string journal = std::string(kJournalStart) +
                              "2024-01-01T12:00:00Z,900,1,Ordos,0,Now\r\n"
                              "9999-12-31T23:59:59+00:00,100,1,Ordos,0,Then\r\n";
  const int64_t end_of_time = *UtcSecondsOfIso("9999-12-31T23:59:59Z");
  const std::string page = StatsPageHtml(GatherStatsFigures(ArchiveList(), journal, end_of_time));
  EXPECT_NE(page.find("Games per 67 years"), std::string::npos);
  EXPECT_NE(page.find(">9999-12-31</text>"), std::string::npos);
  EXPECT_LT(page.size(), 200u * 1024u);
}

// The page written from the journal's figures, and the page written from the journal read whole.
std::pair<std::string, std::string> PagesBothWays(const TempFolder& folder,
                                                  const ArchiveList& archive,
                                                  const ScoreJournal& journal) {
  const std::optional<JournalFigures> figures = journal.Figures();
  StatsFigures drawn;
  EXPECT_TRUE(figures);
  EXPECT_TRUE(figures && figures->Fill(kNow, drawn));  // the page need not read the journal
  WriteStatsPage(folder.path(), archive, kNow, figures);
  std::string gathered = folder.Read("ScoreStats.html");
  WriteStatsPage(folder.path(), archive, kNow);
  return {std::move(gathered), folder.Read("ScoreStats.html")};
}

struct GatheredCase {
  const char* what;
  std::string header;
  JournalDialect dialect;
};

class GatheredFigures : public ::testing::TestWithParam<GatheredCase> {};

// A journal of 1.5 MB in a spreadsheet's dialect, whose last row a kill cut short: the figures
// that its reading in pieces gathered, and later its appends, give the page of the whole file,
// the cut row counted as long as it reads as one. Once another program appended to the file,
// the journal has no figures, and the page reads the file.
TEST_P(GatheredFigures, GiveThePageOfTheWholeJournal) {
  const JournalDialect& dialect = GetParam().dialect;
  const JournalRow cut{"2024-12-14T17:35:02+01:00", {990, 4, "Har", 3, "Bobby"}};
  const std::string cut_line = FormatJournalRow(cut, dialect);
  TempFolder folder;
  folder.Write("ScoreJournal.csv",
               GetParam().header + VariedRows(30000, dialect) +
                   cut_line.substr(0, cut_line.size() - dialect.line_end.size() - 2));
  folder.Write("ScoreJournalWaiting.csv", kStart + FormatJournalRow(cut));
  ArchiveList archive;
  archive.AddAll({" 850|3|Har|5|Ann", "  75|1|Atr|1|Cy"});
  ScoreJournal journal(folder.path());
  journal.ReadShortRest();  // more than a step's piece is left
  EXPECT_TRUE(journal.Reading());
  EXPECT_FALSE(journal.Figures());
  for (int pieces = 0; journal.Reading(); ++pieces) {
    ASSERT_LT(pieces, 10);
    journal.Step(archive);
  }
  auto [gathered, whole] = PagesBothWays(folder, archive, journal);
  EXPECT_NE(gathered.find("; 30001 in the journal, "), std::string::npos);
  ExpectSamePage(gathered, whole);

  while (journal.Step(archive)) {  // Ann and Cy without a date, Bobby after the cut row, ended
  }
  archive.Add(" 500|2|Ord|1|Dee");
  journal.Record({" 500|2|Ord|1|Dee"}, "2024-12-15T10:00:00+01:00");
  std::tie(gathered, whole) = PagesBothWays(folder, archive, journal);
  EXPECT_NE(gathered.find("; 30004 in the journal, "), std::string::npos);
  ExpectSamePage(gathered, whole);

  folder.Write("ScoreJournal.csv",
               folder.Read("ScoreJournal.csv") + FormatJournalRow(cut, dialect));
  EXPECT_FALSE(journal.Figures());
}

INSTANTIATE_TEST_SUITE_P(
    Dialects, GatheredFigures,
    ::testing::Values(
        GatheredCase{"Program", kStart, {}},
        GatheredCase{
            "Semicolons", "first_seen;score;level;house;rank;player\r\n", {.separator = ';'}},
        GatheredCase{
            "CarriageReturns", "first_seen,score,level,house,rank,player\r", {.line_end = "\r"}},
        GatheredCase{
            "TabsAndColumnsReordered",
            "\xEF\xBB\xBFplayer\tnote\tscore\tlevel\thouse\trank\tfirst_seen\n",
            {.separator = '\t', .line_end = "\n", .places = {6, 2, 3, 4, 5, 0}, .fields = 7}}),
    [](const auto& test) { return std::string(test.param.what); });

struct PageCase {
  const char* what;
  std::vector<std::string> archive;
  std::string journal;       // rows after the header; no file when empty
  std::string player_cells;  // the players of the best games' table, one a line
};

class StatsPage : public ::testing::TestWithParam<PageCase> {};

// The page parses as XML, loads nothing and runs nothing, and shows each name as it is.
TEST_P(StatsPage, IsWellFormedAndSelfContained) {
  TempFolder folder;
  ArchiveList archive;
  archive.AddAll(GetParam().archive);
  if (!GetParam().journal.empty()) {
    folder.Write("ScoreJournal.csv", std::string(kJournalStart) + GetParam().journal);
  }
  const auto path = WriteStatsPage(folder.path(), archive, kFarFuture);
  EXPECT_EQ(path, folder / "ScoreStats.html");
  const auto output = RunPythonScript("check_page.py", path);
  if (!output) GTEST_SKIP() << "no Python to run here";
  ASSERT_TRUE(output->succeeded) << output->text;
  EXPECT_EQ(output->text, GetParam().player_cells);
}

std::vector<std::string> FullArchive() {
  std::vector<std::string> lines;
  for (int i = 0; i < ArchiveList::kMaxCount; ++i) {
    lines.push_back(std::to_string(i % 3000) + "|" + std::to_string(1 + i % 9) + "|" +
                    std::string(HouseCodes[static_cast<size_t>(i % 4)]) + "|" +
                    std::to_string(i % 10) + "|P" + std::to_string(i));
  }
  return lines;
}

// A journal row for each of those games, a day apart from 2020 on.
std::string FullJournal() {
  const std::vector<std::string> games = FullArchive();
  std::string rows;
  for (int i = 0; i < ArchiveList::kMaxCount; ++i) {
    const int day = i % 28 + 1;
    const int month = i / 28 % 12 + 1;
    const int year = 2020 + i / (28 * 12);
    char first_seen[40];
    std::snprintf(first_seen, sizeof first_seen, "%04d-%02d-%02dT20:15:00+02:00", year, month, day);
    rows += FormatJournalRow({first_seen, *ReadGameRecord(games[static_cast<size_t>(i)])});
  }
  return rows;
}

INSTANTIATE_TEST_SUITE_P(
    Archives, StatsPage,
    ::testing::Values(
        PageCase{"Empty", {}, "", ""},
        PageCase{"OneGame",
                 {" 850|3|Har|5|<b>&\"J\xF6rg'</b>"},
                 "2024-12-14T17:35:02+01:00,850,3,Harkonnen,5,\"<b>&\"\"J\xC3\xB6rg'</b>\"\r\n",
                 "<b>&\"J\xC3\xB6rg'</b>\n"},
        PageCase{"Full", FullArchive(), FullJournal(),
                 "P11999\nP20999\nP2999\nP29999\nP14999\nP23999\nP5999\nP17999\nP26999\nP8999\n"}),
    [](const auto& test) { return std::string(test.param.what); });

}  // namespace
}  // namespace varnholt
