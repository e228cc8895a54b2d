#include "core/score_archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/archive_waiting.h"
#include "core/full_archive.h"
#include "core/longest_line.h"
#include "fixtures.h"
#include "runtime/io_error.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;
using testing::CrLfLines;
using testing::Items;
using testing::TempFolder;

// The lines as a loaded list holds them, identical ones included.
ArchiveList ListOf(const std::vector<std::string>& lines) {
  ArchiveList archive;
  archive.AddAll(lines);
  return archive;
}

// Saves an archive that was read whole, or raises as the save does.
void Save(const std::filesystem::path& folder, ScoreArchive& archive) {
  testing::RecordingTextBox memo;
  StandingNotes notes;
  EXPECT_TRUE(SaveArchive(folder, archive, memo, notes));
  EXPECT_TRUE(memo.lines.empty());
}

// Saves an archive of the lines, as a run that found no file.
void SaveLines(const std::filesystem::path& folder, const std::vector<std::string>& lines) {
  ScoreArchive archive(lines);
  Save(folder, archive);
}

struct LoadCase {
  const char* what;
  std::optional<std::string> file;  // nothing: no "Scorearc.txt"
  std::vector<std::string> items;
};

class LoadArchiveCases : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadArchiveCases, FillsTheList) {
  const LoadCase& c = GetParam();
  TempFolder folder;
  if (c.file) folder.Write("Scorearc.txt", *c.file);
  ScoreArchive archive;
  LoadArchive(folder.path(), archive);
  EXPECT_EQ(Items(archive.lines), c.items);
}

const std::string k100 = std::string(50, 'x') + std::string(50, 'y');

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadArchiveCases,
    ::testing::Values(LoadCase{"NoFile", std::nullopt, {"1500|9|Atr|B|Kell Arno "}},
                      LoadCase{"EmptyFile", "", {}},
                      LoadCase{"LinesAreSorted", "b\r\nA\r\na\r\nB\r\n", {"A", "a", "B", "b"}},
                      LoadCase{"LineCutAt80", k100 + "\r\nz\r\n", {k100.substr(0, 80), "z"}},
                      LoadCase{"CtrlZEndsTheFile", "x\r\ny\x1az\r\n", {"x", "y"}},
                      LoadCase{"LineEndsLfOnly", "b\na\n", {"a", "b"}},
                      LoadCase{"LineEndsCrOnly", "b\ra\r", {"a", "b"}},
                      LoadCase{"EmptyLineInside", "b\r\n\r\na\r\n", {"", "a", "b"}},
                      LoadCase{"LastLineWithoutLineEnd", "b\r\na", {"a", "b"}},
                      LoadCase{"OnlyALineEnd", "\r\n", {""}}),
    [](const auto& test) { return std::string(test.param.what); });

TEST(SaveArchive, WritesOneCrLfLinePerItem) {
  TempFolder folder;
  SaveLines(folder.path(), {"  75|1|Atr|1|Bob", "1500|9|Atr|B|Kell Arno ", ""});
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"ScoreArc.txt"});
  EXPECT_EQ(folder.Read("ScoreArc.txt"),
            CrLfLines({"", "  75|1|Atr|1|Bob", "1500|9|Atr|B|Kell Arno "}));
}

TEST(SaveArchive, EmptyListGivesAnEmptyFile) {
  TempFolder folder;
  SaveLines(folder.path(), {});
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"ScoreArc.txt"});
  EXPECT_EQ(fs::file_size(folder / "ScoreArc.txt"), 0u);
}

TEST(SaveArchive, ReadOnlyFileRaisesFileAccessDenied) {
  TempFolder folder;
  folder.Write("ScoreArc.txt", "old\r\n");
  fs::permissions(folder / "ScoreArc.txt", fs::perms::owner_read | fs::perms::others_read);
  try {
    SaveLines(folder.path(), {"new"});
    ADD_FAILURE() << "no error";
  } catch (const InOutError& error) {
    EXPECT_STREQ(error.what(), "File access denied");
  }
  EXPECT_EQ(folder.Read("ScoreArc.txt"), "old\r\n");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"ScoreArc.txt"});
}

// Lines in the list's order: case variants and exact duplicates side by side, an 80-character
// line, bytes above 127.
const std::vector<std::string> kSortedLines = {
    "",
    " 850|3|Har|5|Ann",
    " 850|3|Har|5|Ann",
    "1000|2|Har|3|ANN",
    "1000|2|Har|3|Ann",
    "1000|2|Har|3|ann",
    "1500|9|Atr|B|Kell Arno ",
    "2100|8|Smg|9|\xC9l\xE9",
    "2100|8|Smg|9|\xE9l\xE9",
    std::string(80, 'Z'),
};

TEST(ScoreArchive, LoadAndSaveKeepTheFileByteForByte) {
  TempFolder folder;
  const std::string file = CrLfLines(kSortedLines);
  folder.Write("Scorearc.txt", file);
  ScoreArchive archive;
  LoadArchive(folder.path(), archive);
  EXPECT_EQ(Items(archive.lines), kSortedLines);
  Save(folder.path(), archive);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"Scorearc.txt"});
  EXPECT_EQ(folder.Read("Scorearc.txt"), file);
}

TEST(ScoreArchive, SavedFileDoesNotDependOnTheOrderOfTheLinesRead) {
  std::vector<std::string> lines = kSortedLines;
  for (int round = 0; round < 20; ++round) {
    std::ranges::rotate(lines, lines.begin() + 3);
    if (round % 2 == 1) std::ranges::reverse(lines);
    SCOPED_TRACE(::testing::PrintToString(lines));
    TempFolder folder;
    folder.Write("Scorearc.txt", CrLfLines(lines));
    ScoreArchive archive;
    LoadArchive(folder.path(), archive);
    Save(folder.path(), archive);
    EXPECT_EQ(folder.Read("Scorearc.txt"), CrLfLines(kSortedLines));
  }
}

TEST(ScoreArchive, FileNamedInAnyCaseIsLoadedAndSavedInPlace) {
  for (const std::string_view name : {"scorearc.txt", "ScoreArc.txt", "SCOREARC.TXT"}) {
    SCOPED_TRACE(name);
    TempFolder folder;
    folder.Write(name, "b\r\na\r\n");
    ScoreArchive archive;
    LoadArchive(folder.path(), archive);
    EXPECT_EQ(Items(archive.lines), (std::vector<std::string>{"a", "b"}));
    Save(folder.path(), archive);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{std::string(name)});
    EXPECT_EQ(folder.Read(name), "a\r\nb\r\n");
  }
}

// A list that could not hold every line of the file is never saved over it: the save would cut
// the file to what was loaded.
TEST(ScoreArchive, FileOfMoreLinesThanTheListHoldsIsNeverReplaced) {
  TempFolder folder;
  std::string file;
  for (int i = 0; i < ArchiveList::kMaxCount + 5; ++i) file += std::to_string(i) + "|1|Atr|0|x\r\n";
  folder.Write("ScoreArc.txt", file);
  ScoreArchive archive;
  EXPECT_THROW(LoadArchive(folder.path(), archive), ListError);
  EXPECT_EQ(archive.lines.Count(), ArchiveList::kMaxCount);

  testing::RecordingTextBox memo;
  StandingNotes notes;
  EXPECT_FALSE(SaveArchive(folder.path(), archive, memo, notes));
  EXPECT_EQ(memo.lines, std::vector<std::string>{"ScoreArc.txt not saved: it was not read whole"});
  EXPECT_EQ(folder.Read("ScoreArc.txt"), file);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"ScoreArc.txt"});
}

constexpr char kKim[] = "1000|3|Ord|2|Kim";
constexpr char kDefault[] = "1500|9|Atr|B|Kell Arno ";

// Another writer (an editor, a second copy of the program) changed the file since this run loaded
// or saved it: its lines join the list before each save, so that no save drops one.
TEST(SaveArchive, TakesInTheLinesOfAFileChangedMeanwhile) {
  TempFolder folder;
  folder.Write("ScoreArc.txt", CrLfLines({kKim, kDefault}));
  ScoreArchive archive;
  LoadArchive(folder.path(), archive);
  archive.lines.Add("2000|5|Har|4|Ann");  // a game of this run's reads
  folder.WriteNow("ScoreArc.txt", CrLfLines({kKim, "1200|4|Atr|5|Bob", kDefault}));
  Save(folder.path(), archive);
  EXPECT_EQ(folder.Read("ScoreArc.txt"),
            CrLfLines({kKim, "1200|4|Atr|5|Bob", kDefault, "2000|5|Har|4|Ann"}));

  folder.WriteNow("ScoreArc.txt", CrLfLines({"0900|1|Ord|2|Cy"}));
  Save(folder.path(), archive);
  EXPECT_EQ(folder.Read("ScoreArc.txt"),
            CrLfLines({"0900|1|Ord|2|Cy", kKim, "1200|4|Atr|5|Bob", kDefault, "2000|5|Har|4|Ann"}));
}

// What the run took out as a repeat but for letter case stays out; the game is in the list in
// the case that the refresh kept.
TEST(SaveArchive, TakingInNeverBringsBackACaseRepeat) {
  TempFolder folder;
  const std::string file = CrLfLines({"1200|4|Atr|5|BEN", "1200|4|Atr|5|Ben"});
  folder.Write("ScoreArc.txt", file);
  ScoreArchive archive;
  LoadArchive(folder.path(), archive);
  RefreshArchive(archive);
  folder.WriteNow("ScoreArc.txt", file + CrLfLines({"0900|1|Ord|2|Cy", "0900|1|Ord|2|Cy"}));
  Save(folder.path(), archive);
  EXPECT_EQ(folder.Read("ScoreArc.txt"), CrLfLines({"0900|1|Ord|2|Cy", "1200|4|Atr|5|BEN"}));
}

// Lines of a changed file that do not fit in the list keep the file from being saved over.
TEST(SaveArchive, ChangedFileOfMoreLinesThanTheListHoldsIsNeverReplaced) {
  TempFolder folder;
  std::string file;
  for (int i = 0; i < ArchiveList::kMaxCount; ++i) file += std::to_string(i) + "|1|Atr|0|x\r\n";
  folder.Write("ScoreArc.txt", file);
  ScoreArchive archive;
  LoadArchive(folder.path(), archive);
  file += CrLfLines({"one|more"});
  folder.WriteNow("ScoreArc.txt", file);

  testing::RecordingTextBox memo;
  StandingNotes notes;
  EXPECT_FALSE(SaveArchive(folder.path(), archive, memo, notes));
  EXPECT_EQ(memo.lines, std::vector<std::string>{"ScoreArc.txt not saved: it was not read whole"});
  EXPECT_EQ(folder.Read("ScoreArc.txt"), file);
}

TEST(SaveArchive, FolderOfTheFilesNameRaisesFileAccessDenied) {
  TempFolder folder;
  fs::create_directory(folder / "ScoreArc.txt");
  try {
    SaveLines(folder.path(), {"new"});
    ADD_FAILURE() << "no error";
  } catch (const InOutError& error) {
    EXPECT_STREQ(error.what(), "File access denied");
  }
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"ScoreArc.txt"});
}

// A waiting file that the run has not taken in (its archive's load failed before it) is never
// removed by a save; keeping the list there takes it in first, so no earlier line is lost. An
// archive not loaded yet holds no game of the run and keeps nothing.
TEST(ArchiveWaiting, FileNotTakenInIsNeitherRemovedNorWrittenOver) {
  TempFolder folder;
  folder.Write("ScoreArcWaiting.txt", CrLfLines({" 900|1|Ord|2|Cy"}));
  ScoreArchive archive(std::vector<std::string>{});
  AddReadLine(archive, kKim);
  Save(folder.path(), archive);
  EXPECT_EQ(folder.Read("ScoreArcWaiting.txt"), CrLfLines({" 900|1|Ord|2|Cy"}));
  KeepArchiveWaiting(folder.path(), archive);
  EXPECT_EQ(folder.Read("ScoreArcWaiting.txt"), CrLfLines({" 900|1|Ord|2|Cy", kKim}));

  TempFolder empty;
  ScoreArchive not_loaded;
  KeepArchiveWaiting(empty.path(), not_loaded);
  EXPECT_TRUE(empty.Names().empty());
}

// The start tells how many games came back, those the archive lacked in every letter case.
TEST(ArchiveWaiting, StartTellsTheGamesThatCameBack) {
  const auto told = [](const std::string& waiting) {
    TempFolder folder;
    folder.Write("ScoreArc.txt", CrLfLines({kKim}));
    folder.Write("ScoreArcWaiting.txt", waiting);
    ScoreArchive archive;
    LoadArchive(folder.path(), archive);
    testing::RecordingTextBox memo;
    StandingNotes notes;
    TellArchiveWaiting(archive, notes, memo);
    return memo.lines;
  };
  EXPECT_TRUE(told(CrLfLines({kKim})).empty());
  EXPECT_EQ(told(CrLfLines({"1000|3|Ord|2|KIM", " 900|1|Ord|2|Cy"})),
            std::vector<std::string>{"1 game that an earlier run could not write to ScoreArc.txt "
                                     "is back, from ScoreArcWaiting.txt"});
}

TEST(RemoveDuplicateLines, LeavesOneOfIdenticalLines) {
  ArchiveList archive = ListOf({"1200|4|Atr|5|Ben", "1200|4|Atr|5|Ben", "1200|4|Atr|5|Ben"});
  RemoveDuplicateLines(archive);
  EXPECT_EQ(Items(archive), std::vector<std::string>{"1200|4|Atr|5|Ben"});
}

TEST(RemoveDuplicateLines, KeepsCaseVariantsAndRemovesTwinsAddedApart) {
  ArchiveList archive = ListOf({"1200|4|Atr|5|Ben", "1200|4|Atr|5|BEN", "1200|4|Atr|5|Ben",
                                "1200|4|Atr|5|ben", "1200|4|Atr|5|BEN"});
  RemoveDuplicateLines(archive);
  EXPECT_EQ(Items(archive),
            (std::vector<std::string>{"1200|4|Atr|5|BEN", "1200|4|Atr|5|Ben", "1200|4|Atr|5|ben"}));
}

// The house counts follow every change of the list: adds, deletions, a whole new list.
TEST(RefreshArchive, CountsFollowTheListsChanges) {
  ScoreArchive archive({"1200|4|Atr|5|Ben", "1200|4|Atr|5|BEN"});
  EXPECT_EQ(RefreshArchive(archive), "Atr 1  Har 0 Ord 0 Tot 1");
  archive.lines.Add("1100|3|Har|5|X|Ord");
  archive.lines.Add("1100|3|har|5|x|ord");
  EXPECT_EQ(RefreshArchive(archive), "Atr 1  Har 1 Ord 1 Tot 2");
  archive.lines.Add("1500|9|Atr|B|Kell Arno ");
  archive.lines.Add("   0|0|Smg|0|");
  EXPECT_EQ(RefreshArchive(archive), "Atr 1  Har 1 Ord 1 Tot 2");
  archive.lines = ListOf({"0900|1|Ord|2|Cy", "1500|9|Atr|B|Kell Arno "});
  EXPECT_EQ(RefreshArchive(archive), "Atr 0  Har 0 Ord 1 Tot 1");
}

// The longest line's length follows adds, deletions and a whole new list.
TEST(LongestLine, FollowsTheListsChanges) {
  ArchiveList lines;
  const LongestLine longest(lines);
  EXPECT_EQ(longest.Length(), 0u);
  lines.Add("0900|2|Ord|1|Kim");
  lines.Add("1200|4|Atr|5|Benedict");
  EXPECT_EQ(longest.Length(), 21u);
  lines.Add("1200|4|ATR|5|BENEDICT");
  lines.DeleteCaseRepeats();
  EXPECT_EQ(longest.Length(), 21u);
  lines = ListOf({"0900|2|Ord|1|Kim"});
  EXPECT_EQ(longest.Length(), 16u);
}

struct RefreshCase {
  const char* what;
  std::vector<std::string> lines;
  const char* summary;
  std::vector<std::string> items;  // after the refresh; empty: the lines unchanged
};

class RefreshArchiveCases : public ::testing::TestWithParam<RefreshCase> {};

TEST_P(RefreshArchiveCases, CountsEveryItem) {
  const RefreshCase& c = GetParam();
  ScoreArchive archive(c.lines);
  EXPECT_EQ(RefreshArchive(archive), c.summary);
  EXPECT_EQ(Items(archive.lines), c.items.empty() ? Items(ListOf(c.lines)) : c.items);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefreshArchiveCases,
    ::testing::Values(
        RefreshCase{"EmptyList", {}, "Atr 0  Har 0 Ord 0 Tot 0", {}},
        // The default line and an erased slot's line stay in the list but are no games.
        RefreshCase{
            "DefaultLineAlone", {"1500|9|Atr|B|Kell Arno "}, "Atr 0  Har 0 Ord 0 Tot 0", {}},
        RefreshCase{"ErasedSlotsLine",
                    {"   0|0|Smg|0|", "1200|4|Atr|5|Ben", " 000|0|Atr|0|"},
                    "Atr 1  Har 0 Ord 0 Tot 1",
                    {}},
        RefreshCase{"FiveItems",
                    {"1000|2|Har|3|Ann", "1200|4|Atr|5|Ben", "1500|9|Atr|B|Kell Arno ",
                     "1800|6|Ord|7|Cid", "2100|8|Smg|9|Dee"},
                    "Atr 1  Har 1 Ord 1 Tot 4",
                    {}},
        RefreshCase{
            "SmugglersCountOnlyInTheTotal",
            {"1200|4|Atr|5|Ben", "1500|9|Atr|B|Kell Arno ", "1800|6|Ord|7|Cid", "2100|8|Smg|9|Dee"},
            "Atr 1  Har 0 Ord 1 Tot 3",
            {}},
        RefreshCase{"MarkerInTheName", {"1100|3|Har|5|X|Ord"}, "Atr 0  Har 1 Ord 1 Tot 1", {}},
        RefreshCase{"MarkersMatchCase", {"1100|3|Har|5|x|ord|ATR"}, "Atr 0  Har 1 Ord 0 Tot 1", {}},
        RefreshCase{"CaseVariantsRemovedKeepingTheFirst",
                    {"1200|4|Atr|5|Ben", "1200|4|Atr|5|ben", "1200|4|Atr|5|BEN", "1200|4|Atr|5|Ben",
                     "0900|1|Ord|2|Cy"},
                    "Atr 1  Har 0 Ord 1 Tot 2",
                    {"0900|1|Ord|2|Cy", "1200|4|Atr|5|BEN"}},
        RefreshCase{"AccentedVariantsStay",
                    {"2100|8|Har|9|\xC9l\xE9", "2100|8|Har|9|\xE9l\xE9"},
                    "Atr 0  Har 2 Ord 0 Tot 2",
                    {}}),
    [](const auto& test) { return std::string(test.param.what); });

}  // namespace
}  // namespace varnholt
