// "Take in scores..." through the main window's events: another folder's games join the archive,
// the rank table and the journal once, by the archive's own rules, and nothing is written before
// the player agrees or when the take-in cannot be done whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/backups.h"
#include "event_fixtures.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;
using testing::CrLfLines;
using testing::kDefaultArchiveLine;
using testing::ProgramEvents;
using testing::TempFolder;

// A player who chooses `choice` and answers the preview with `agree`; the texts shown.
class TestTakeInBoxes : public TakeInBoxes {
 public:
  std::optional<fs::path> ChooseScores() override { return choice; }
  bool ConfirmTakeIn(std::string_view text) override {
    asked.emplace_back(text);
    return agree;
  }
  void TellNotTakenIn(std::string_view text) override { told.emplace_back(text); }

  std::optional<fs::path> choice;
  bool agree = true;
  std::vector<std::string> asked;
  std::vector<std::string> told;
};

// Every file of a folder with its bytes.
std::map<std::string, std::string> Contents(const TempFolder& folder) {
  std::map<std::string, std::string> files;
  for (const std::string& name : folder.Names()) files[name] = folder.Read(name);
  return files;
}

const std::string kThisArchive =
    CrLfLines({" 700|2|Atr|3|Kim", " 850|3|Har|5|Ann", kDefaultArchiveLine});
// Two games this archive holds, one of them in other letters; two new games, twins but for
// letter case; a line that is no game; and lines the program makes for no game.
const std::string kOtherArchive =
    CrLfLines({" 850|3|Har|5|Ann", " 700|2|Atr|3|KIM", " 912|4|Ord|6|Zoe", "1200|8|Atr|9|Lee",
               "1200|8|Atr|9|LEE", "not a game", "", kDefaultArchiveLine, "   0|0|Smg|0|"});
constexpr char kZoeSeen[] = "2023-05-06T07:08:09+02:00";
const std::string kOtherJournal = std::string(kJournalStart) + kZoeSeen +
                                  ",912,4,Ordos,6,Zoe\r\n2022-01-01T00:00:00+00:00,850,3,"
                                  "Harkonnen,5,Ann\r\n";

class TakeInScoresTest : public ::testing::Test {
 protected:
  TakeInScoresTest() {
    other.Write(testing::NamesTellCaseApart() ? "scorearc.TXT" : "ScoreArc.txt", kOtherArchive);
    other.Write("ScoreJournal.csv", kOtherJournal);
    program.StartAndActivate();
    program.SettleJournal();
    boxes.choice = other.path();
  }
  std::string Shown() const { return other.path().string(); }

  testing::UserDataFolderOfTheTest data;
  TempFolder other;
  ProgramEvents program{{{"ScoreArc.txt", kThisArchive}}};
  TestTakeInBoxes boxes;
};

TEST_F(TakeInScoresTest, TakesInTheNewGamesOnceWithTheirDatesAndRanks) {
  const auto other_before = Contents(other);
  program.form1.TakeInScoresClick(boxes);
  ASSERT_EQ(boxes.asked, std::vector<std::string>{
                             "From " + Shown() +
                             ": 2 games new to this archive, 2 already in it, 1 line that is not "
                             "a game, left out, 1 of the new games with the date they were "
                             "first seen"});
  EXPECT_EQ(program.folder.Read("ScoreArc.txt"),
            CrLfLines({" 700|2|Atr|3|Kim", " 850|3|Har|5|Ann", " 912|4|Ord|6|Zoe",
                       "1200|8|Atr|9|LEE", kDefaultArchiveLine}));
  const std::string ranks = program.folder.Read("scores.txt");
  EXPECT_NE(ranks.find("\r\n6  912 912\r\n"), std::string::npos) << ranks;
  EXPECT_NE(ranks.find("\r\n9  1200 1200\r\n"), std::string::npos) << ranks;
  program.RunJournalSteps();
  const std::string journal = program.folder.Read("ScoreJournal.csv");
  EXPECT_NE(journal.find(std::string("\r\n") + kZoeSeen + ",912,4,Ordos,6,Zoe\r\n"),
            std::string::npos)
      << journal;
  EXPECT_NE(journal.find("\r\n,1200,8,Atreides,9,LEE\r\n"), std::string::npos) << journal;
  EXPECT_EQ(program.memo.lines.back(),
            "Taken in from " + Shown() + ": 2 games, 1 with their dates");
  EXPECT_EQ(Contents(other), other_before);
  // The archive as it was before is kept in the day's backup.
  const TempFolder& backups = data.folder();
  const fs::path day =
      BackupsOf(backups / "Varnholt/Backups", program.folder.path()) / "2024-12-14";
  EXPECT_TRUE(fs::exists(day / "ScoreArc.txt"));

  // The same folder again adds nothing, and says so without asking.
  const auto after_first = Contents(program.folder);
  program.form1.TakeInScoresClick(boxes);
  EXPECT_EQ(boxes.asked.size(), 1u);
  EXPECT_EQ(boxes.told, std::vector<std::string>{"From " + Shown() +
                                                 ": 0 games new to this archive, 4 already in "
                                                 "it, 1 line that is not a game, left out"});
  EXPECT_EQ(Contents(program.folder), after_first);
  EXPECT_TRUE(program.box.texts.empty());
}

// A backup that cannot be made costs a line in the text box, and the take-in goes on.
TEST_F(TakeInScoresTest, ABackupThatCannotBeMadeCostsALineOnly) {
  data.folder().Write("Varnholt", "a file where the folder would be");
  program.form1.TakeInScoresClick(boxes);
  const auto& lines = program.memo.lines;
  ASSERT_GE(lines.size(), 2u);
  EXPECT_TRUE(lines[lines.size() - 2].starts_with("No backup kept in ")) << lines[lines.size() - 2];
  EXPECT_EQ(lines.back(), "Taken in from " + Shown() + ": 2 games, 1 with their dates");
  EXPECT_NE(program.folder.Read("ScoreArc.txt").find("Zoe"), std::string::npos);
  EXPECT_TRUE(program.box.texts.empty());
}

TEST_F(TakeInScoresTest, CancelOrThisFolderItselfWritesNothingAnywhere) {
  const auto this_before = Contents(program.folder);
  const auto other_before = Contents(other);
  boxes.agree = false;
  boxes.choice = other / (testing::NamesTellCaseApart() ? "scorearc.TXT" : "ScoreArc.txt");
  program.form1.TakeInScoresClick(boxes);
  EXPECT_EQ(boxes.asked.size(), 1u);
  for (const fs::path& own : {program.folder.path(), program.folder / "ScoreArc.txt"}) {
    boxes.choice = own;
    program.form1.TakeInScoresClick(boxes);
  }
  EXPECT_EQ(boxes.asked.size(), 1u);
  const std::string refusal = program.folder.path().string() +
                              " is this game folder: its scores are in the archive already";
  EXPECT_EQ(boxes.told, (std::vector<std::string>{refusal, refusal}));
  EXPECT_EQ(Contents(program.folder), this_before);
  EXPECT_EQ(Contents(other), other_before);
  EXPECT_EQ(data.folder().Names(), std::vector<std::string>{});
}

TEST_F(TakeInScoresTest, AFolderWithoutAnArchiveOrBeyondTheArchivesRoomTakesNothing) {
  TempFolder empty;
  boxes.choice = empty.path();
  program.form1.TakeInScoresClick(boxes);
  // An archive one line short of full, and four games new to it.
  std::vector<std::string> lines;
  for (int i = 0; i < ArchiveList::kMaxCount - 1; ++i) {
    char line[32];
    std::snprintf(line, sizeof line, "%4d|1|Atr|1|P%05d", 100 + i % 9000, i);
    lines.emplace_back(line);
  }
  ProgramEvents full({{"ScoreArc.txt", CrLfLines(lines)}});
  full.StartAndActivate();
  const auto before = Contents(full.folder);
  boxes.choice = other.path();
  full.form1.TakeInScoresClick(boxes);
  EXPECT_TRUE(boxes.asked.empty());
  EXPECT_EQ(boxes.told,
            (std::vector<std::string>{
                empty.path().string() + " holds no ScoreArc.txt: there are no scores to take in",
                "Nothing taken in from " + Shown() +
                    ": 3 games would not fit in the archive, which holds 32767 lines at most"}));
  EXPECT_EQ(Contents(full.folder), before);
  EXPECT_EQ(full.session.archive.lines.Count(), ArchiveList::kMaxCount - 1);
}

}  // namespace
}  // namespace varnholt
