// The archive window's filter: the words a player types, the view it makes of the archive list
// while reads change it, its summary and its copies, and the archive's files left as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "event_fixtures.h"
#include "events/archive_filter.h"

namespace varnholt {
namespace {

using testing::CrLfLines;
using testing::ProgramEvents;
using Lines = std::vector<std::string>;

// Games of every field's kinds: accents, a negative score, an unknown house, a formula's name.
const Lines kArchive = {
    " 612|3|Har|1|Alpha",  "1500|9|Atr|B|Kell Arno ", " 950|7|Ord|8|B\xE9la",
    "2100|9|Atr|B|Zo\xEB", "  -5|1|Smg|0|Gr\xFCn",    "1200|5|Ord|9|ALPHA2",
    "   0|0|Smg|0|",       " 300|2|Xyz|4|=cmd",       "not a game line",
};

GameDates DatesOf(const std::vector<std::pair<std::string, std::string>>& days) {
  GameDates dates;
  for (const auto& [line, first_seen] : days) {
    dates.Add(GameHash(*ReadGameRecord(line)), first_seen);
  }
  return dates;
}

const GameDates kDates = DatesOf({{" 612|3|Har|1|Alpha", "2026-12-18T10:00:00+01:00"},
                                  {" 950|7|Ord|8|B\xE9la", "2026-01-31T23:59:59Z"},
                                  {"2100|9|Atr|B|Zo\xEB", "2025-06-01T08:00:00+02:00"},
                                  {"1200|5|Ord|9|ALPHA2", "2026-03-15T12:00:00Z"}});

struct FilterCase {
  const char* filter;
  Lines shown;
};

class FilterWords : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterWords, ShowTheGamesEveryWordMatches) {
  const ArchiveFilter filter(GetParam().filter);
  Lines shown;
  for (const std::string& line : kArchive) {
    if (filter.Matches(line, kDates)) shown.push_back(line);
  }
  EXPECT_EQ(shown, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FilterWords,
    ::testing::Values(
        // plain words: the name or the house, in any case and without accents
        FilterCase{"alpha", {" 612|3|Har|1|Alpha", "1200|5|Ord|9|ALPHA2"}},
        FilterCase{"ORD", {" 950|7|Ord|8|B\xE9la", "1200|5|Ord|9|ALPHA2"}},
        FilterCase{"bela", {" 950|7|Ord|8|B\xE9la"}},
        FilterCase{"B\xC9LA", {" 950|7|Ord|8|B\xE9la"}},
        FilterCase{"  alpha   ordos ", {"1200|5|Ord|9|ALPHA2"}},
        FilterCase{"kell", {}},  // the placeholder is no game
        FilterCase{"x:y", {}},   // a colon of an unknown word is part of a name
        // houses
        FilterCase{"h:ord", {" 950|7|Ord|8|B\xE9la", "1200|5|Ord|9|ALPHA2"}},
        FilterCase{"House:Harkonnen", {" 612|3|Har|1|Alpha"}},
        FilterCase{"h:xyz", {" 300|2|Xyz|4|=cmd"}},
        // levels, ranks, scores
        FilterCase{"m:7", {" 950|7|Ord|8|B\xE9la"}},
        FilterCase{"mission:5-9",
                   {" 950|7|Ord|8|B\xE9la", "2100|9|Atr|B|Zo\xEB", "1200|5|Ord|9|ALPHA2"}},
        FilterCase{"level:9-5 h:atr", {"2100|9|Atr|B|Zo\xEB"}},
        FilterCase{"r:11", {"2100|9|Atr|B|Zo\xEB"}},
        FilterCase{"rank:warlord", {" 950|7|Ord|8|B\xE9la", "1200|5|Ord|9|ALPHA2"}},
        FilterCase{"r:\"chief warlord\"", {"1200|5|Ord|9|ALPHA2"}}, FilterCase{"rank:general", {}},
        FilterCase{"s:612", {" 612|3|Har|1|Alpha"}},
        FilterCase{"s:1000-2000", {"1200|5|Ord|9|ALPHA2"}},
        FilterCase{"score:>1200", {"2100|9|Atr|B|Zo\xEB"}},
        FilterCase{"s:>=1200", {"2100|9|Atr|B|Zo\xEB", "1200|5|Ord|9|ALPHA2"}},
        FilterCase{"s:<0", {"  -5|1|Smg|0|Gr\xFCn"}},
        FilterCase{"s:-10--1", {"  -5|1|Smg|0|Gr\xFCn"}},
        // days first seen, both ends included; a game without one never matches
        FilterCase{"d:2026", {" 612|3|Har|1|Alpha", " 950|7|Ord|8|B\xE9la", "1200|5|Ord|9|ALPHA2"}},
        FilterCase{"d:2026-12", {" 612|3|Har|1|Alpha"}},
        FilterCase{"date:2026-12-18", {" 612|3|Har|1|Alpha"}},
        FilterCase{"d:2026-01..2026-03", {" 950|7|Ord|8|B\xE9la", "1200|5|Ord|9|ALPHA2"}},
        FilterCase{"d:2025..2026-01 h:atr", {"2100|9|Atr|B|Zo\xEB"}},
        // words it cannot read match nothing
        FilterCase{"m:x", {}}, FilterCase{"s:>", {}}, FilterCase{"alpha s:", {}},
        FilterCase{"d:2026-13", {}}, FilterCase{"d:26", {}}, FilterCase{"h:", {}}));

TEST(FilterWords, NameTheFirstWordTheyCannotRead) {
  EXPECT_EQ(ArchiveFilter("alpha m:x s:>").Unreadable(), "m:x");
  EXPECT_EQ(ArchiveFilter("alpha m:1-2 d:2026..2027").Unreadable(), "");
  EXPECT_TRUE(ArchiveFilter("   ").Empty());
  EXPECT_TRUE(ArchiveFilter("d:2026").ReadsDates());
}

// Records what the view tells of its rows, with the rows' lines after each change.
struct RowsSeen : ArchiveList::Listener {
  explicit RowsSeen(FilteredArchive& shown) : view(shown) { view.AddListener(this); }
  ~RowsSeen() { view.RemoveListener(this); }
  void BeforeInsert(int row) override { told.push_back("insert " + std::to_string(row)); }
  void AfterInsert() override { Check(); }
  void BeforeRemove(int first, int last) override {
    told.push_back("remove " + std::to_string(first) + "-" + std::to_string(last));
  }
  void AfterRemove() override { Check(); }
  void BeforeReset() override { told.push_back("reset"); }
  void AfterReset() override { Check(); }
  void Check() {
    rows.clear();
    for (int row = 0; row < view.Count(); ++row) rows.emplace_back(view.Get(row));
  }
  FilteredArchive& view;
  std::vector<std::string> told;
  Lines rows;
};

TEST(FilteredArchive, FollowsTheListWithoutChangingIt) {
  ScoreArchive archive(kArchive);
  const Lines items = testing::Items(archive.lines);
  FilteredArchive view(archive, kDates);
  RowsSeen seen(view);
  EXPECT_EQ(view.Count(), archive.lines.Count());  // no filter: every line

  view.SetFilter("h:ord");
  EXPECT_EQ(seen.rows, (Lines{" 950|7|Ord|8|B\xE9la", "1200|5|Ord|9|ALPHA2"}));
  EXPECT_EQ(testing::Items(archive.lines), items);
  // Of the nine lines the default line and the erased slot are no games.
  EXPECT_EQ(view.Summary(false), "2 of 7 games: Atr 0  Har 0 Ord 2");

  archive.lines.Add(" 100|1|Ord|0|Aaron");  // before both: a row of its own
  archive.lines.Add(" 101|1|Har|0|Aaron");  // counted in the whole archive only
  archive.lines.Add("1300|5|Ord|9|Zed");
  EXPECT_EQ(seen.told, (std::vector<std::string>{"reset", "insert 0", "insert 3"}));
  EXPECT_EQ(seen.rows, (Lines{" 100|1|Ord|0|Aaron", " 950|7|Ord|8|B\xE9la", "1200|5|Ord|9|ALPHA2",
                              "1300|5|Ord|9|Zed"}));
  EXPECT_EQ(view.RowOf(archive.lines.Count() - 1), -1);  // "not a game line"
  EXPECT_EQ(view.Summary(false), "4 of 10 games: Atr 0  Har 0 Ord 4");

  archive.lines.Add(" 950|7|Ord|8|b\xE9la");  // after its twin but for case, then removed
  EXPECT_EQ(seen.rows.size(), 5u);
  archive.lines.DeleteCaseRepeats();
  EXPECT_EQ(seen.rows, (Lines{" 100|1|Ord|0|Aaron", " 950|7|Ord|8|B\xE9la", "1200|5|Ord|9|ALPHA2",
                              "1300|5|Ord|9|Zed"}));
  EXPECT_EQ(view.Summary(false), "4 of 10 games: Atr 0  Har 0 Ord 4");

  view.SetFilter("");
  EXPECT_EQ(seen.rows, testing::Items(archive.lines));
}

TEST(FilteredArchive, SummaryNamesWhatItCannotReadAndDatesStillComing) {
  ScoreArchive archive(kArchive);
  FilteredArchive view(archive, kDates);
  view.SetFilter("alpha m:x");
  EXPECT_EQ(view.Summary(false), "Cannot read m:x. 0 of 7 games: Atr 0  Har 0 Ord 0");
  EXPECT_EQ(view.CountSpoken(), "No games match");
  view.SetFilter("d:2026");
  EXPECT_EQ(view.Summary(true), "3 of 7 games: Atr 0  Har 1 Ord 2; dates still coming");
  EXPECT_EQ(view.CountSpoken(), "3 of 7 games");
  EXPECT_EQ(SpokenNumber(30512), "30,512");
  EXPECT_EQ(SpokenNumber(1234567), "1,234,567");
  EXPECT_EQ(SpokenNumber(-999), "-999");
}

TEST(FilteredArchive, CopiesGamesAsASpreadsheetTakesThem) {
  ScoreArchive archive(kArchive);
  FilteredArchive view(archive, kDates);
  view.SetFilter("s:>200 m:2-3");
  EXPECT_EQ(view.CopyText(view.AllRows(), "\n"),
            "score\tlevel\thouse\trank\tplayer\tfirst_seen\n"
            "300\t2\tXyz\tDune Trooper\t'=cmd\t\n"
            "612\t3\tHarkonnen\tSand Snake\tAlpha\t2026-12-18\n");
  view.SetFilter("");
  EXPECT_EQ(view.CopyText({0}, "\r\n"), "");  // the placeholder is no game
}

// Through the program's events: a read while filtered, the journal's dates, and the files.
TEST(ArchiveWindowFilter, IsAViewThatReadsAndSavesNeverSee) {
  const std::string journal =
      "\xEF\xBB\xBF"
      "first_seen,score,level,house,rank,player\r\n"
      "2026-12-18T10:00:00+01:00,850,3,Harkonnen,5,Ann\r\n";
  ProgramEvents program{{{"ScoreArc.txt", CrLfLines({" 850|3|Har|5|Ann", " 700|2|Ord|1|Bo"})},
                         {"ScoreJournal.csv", journal},
                         {"hs.dat", testing::OneGameHsFile()}}};
  program.Start();
  program.form2.FormActivate();
  program.form2.FindChange("d:2026-12");
  EXPECT_EQ(program.summary.text, "0 of 2 games: Atr 0  Har 0 Ord 0; dates still coming");
  program.SettleJournal();  // the journal read: its day shows Ann
  EXPECT_EQ(program.summary.text, "1 of 2 games: Atr 0  Har 1 Ord 0");

  program.form2.FindChange("har");
  program.form1.ReadButClick();  // Paul of House Harkonnen joins at his place
  FilteredArchive& shown = program.form2.Shown();
  ASSERT_EQ(shown.Count(), 2);
  EXPECT_EQ(shown.Get(0), std::string(testing::kOneGameArchiveLine));
  EXPECT_EQ(program.summary.text, "2 of 3 games: Atr 0  Har 2 Ord 0");  // the empty slot is none
  program.form2.FormActivate();
  EXPECT_EQ(program.summary.text, "2 of 3 games: Atr 0  Har 2 Ord 0");
  program.form2.FindChange("");
  EXPECT_EQ(program.summary.text, "Atr 0  Har 2 Ord 1 Tot 3");

  program.form2.FindChange("bo");
  ASSERT_TRUE(program.form1.FormCloseQuery());
  EXPECT_EQ(program.folder.Read("ScoreArc.txt"),
            CrLfLines({testing::kEmptySlotLine, " 700|2|Ord|1|Bo", " 812|4|Har|5|Paul",
                       " 850|3|Har|5|Ann"}));
}

// A game a read keeps is dated by that read: a date word shows it once the read is done.
TEST(ArchiveWindowFilter, DateWordsShowTheGamesOfARead) {
  ProgramEvents program{{{"hs.dat", testing::OneGameHsFile()}}};
  program.Start();
  program.SettleJournal();
  program.form2.FindChange("d:2024-12-14");
  EXPECT_EQ(program.form2.Shown().Count(), 0);
  program.form1.ReadButClick();
  ASSERT_EQ(program.form2.Shown().Count(), 1);
  EXPECT_EQ(program.form2.Shown().Get(0), std::string(testing::kOneGameArchiveLine));
  EXPECT_EQ(program.form2.CopyShown("\n"),
            "score\tlevel\thouse\trank\tplayer\tfirst_seen\n"
            "812\t4\tHarkonnen\tSquad Leader\tPaul\t2024-12-14\n");
}

}  // namespace
}  // namespace varnholt
