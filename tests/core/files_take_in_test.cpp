// The program's files of a game folder that the user may not write, taken into the folder's copy
// in the VirtualStore at the first start that keeps them there.
#include "core/files_take_in.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "core/journal_rows.h"
#include "fixtures.h"
#include "runtime/io_error.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

const std::string kStart(kJournalStart);
const std::string kAnn = "2024-01-02T03:04:05-05:00,850,3,Harkonnen,5,Ann\r\n";
const std::string kBob = "2024-02-02T03:04:05-05:00,700,2,Atreides,4,Bob\r\n";
const std::string kCy = ",650,2,Ordos,3,Cy\r\n";
const std::string kDee = "2024-03-02T03:04:05-05:00,600,1,Ordos,2,Dee\r\n";
// The rank table's file as the program writes it, with `line` in the place of rank 5's.
std::string RankFile(const std::string& line) {
  std::string text;
  for (int rank = 0; rank < 12; ++rank) {
    text += rank == 5 ? line : std::to_string(rank) + "  " + (rank == 11 ? "1500" : "0") + " 0";
    text += "\r\n";
  }
  return text;
}

class TakeIn : public ::testing::Test {
 protected:
  TakeIn() {
    fs::create_directory(root / "game");
    fs::create_directory(root / "copy");
  }

  void Put(const char* folder, const std::map<std::string, std::string>& files) const {
    for (const auto& [name, bytes] : files) root.Write(std::string(folder) + "/" + name, bytes);
  }
  // The game folder's files and their bytes.
  std::map<std::string, std::string> GameFiles() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(root / "game")) {
      const std::string name = entry.path().filename().string();
      files[name] = root.Read("game/" + name);
    }
    return files;
  }

  TempFolder root;
  const GameFolders folders{root / "game", root / "copy", root / "copy"};
};

// The first start: every file the copy lacks is copied as it stands, a journal saved again by a
// spreadsheet in its own dialect; the game folder is only read.
TEST_F(TakeIn, CopiesWhatTheCopyLacks) {
  const std::map<std::string, std::string> files = {
      {"Scores.txt", RankFile("5  850 640")},
      {"ScoreArc.txt", " 850|3|Har|5|Ann\r\n 700|2|Atr|4|Bob\r\n"},
      {"ScoreArcWaiting.txt", " 650|2|Ord|3|Cy\r\n"},
      {"ScoreJournal.csv", "first_seen;score;level;house;rank;player\n;850;3;Harkonnen;5;Ann\n"},
      {"ScoreJournalWaiting.csv", kStart + kBob},
      {"ScoreRanks.txt", "ranks\r\n"},
      {"ScoreStats.html", "<html></html>"},
  };
  Put("game", files);
  TakeInGameFolderFiles(folders);
  for (const auto& [name, bytes] : files) EXPECT_EQ(root.Read("copy/" + name), bytes) << name;
  EXPECT_EQ(GameFiles(), files);
}

// A copy that has some of the files already (a first start cut short after a save): each keeps
// what it held and gains what the game folder's adds: each rank's best and worst score, the
// archive's waiting lines once, and a waiting row for each game that neither the copy's journal
// nor its waiting rows hold. The reports drawn at the close stay the copy's.
TEST_F(TakeIn, MergesWhatBothHold) {
  Put("copy", {{"scores.txt", RankFile("5  900 700")},
               {"ScoreArcWaiting.txt", " 650|2|Ord|3|Cy\r\n"},
               {"ScoreJournal.csv", kStart + kAnn},
               {"ScoreJournalWaiting.csv", kStart + kBob},
               {"ScoreRanks.txt", "copy's\r\n"}});
  const std::map<std::string, std::string> files = {
      {"Scores.txt", RankFile("5  850 640")},
      {"ScoreArc.txt", " 850|3|Har|5|Ann\r\n"},
      {"ScoreArcWaiting.txt", " 600|1|Ord|2|Dee\r\n 650|2|Ord|3|Cy\r\n"},
      {"ScoreJournal.csv", kStart + kAnn + kCy},
      {"ScoreJournalWaiting.csv", kStart + kBob + kDee},
      {"ScoreRanks.txt", "game's\r\n"}};
  Put("game", files);
  TakeInGameFolderFiles(folders);
  EXPECT_EQ(root.Read("copy/scores.txt"), RankFile("5  900 640"));
  EXPECT_EQ(root.Read("copy/ScoreArcWaiting.txt"), " 650|2|Ord|3|Cy\r\n 600|1|Ord|2|Dee\r\n");
  EXPECT_EQ(root.Read("copy/ScoreJournal.csv"), kStart + kAnn);
  EXPECT_EQ(root.Read("copy/ScoreJournalWaiting.csv"), kStart + kBob + kCy + kDee);
  EXPECT_EQ(root.Read("copy/ScoreRanks.txt"), "copy's\r\n");
  EXPECT_EQ(root.Read("copy/ScoreArc.txt"), files.at("ScoreArc.txt"));
  EXPECT_EQ(GameFiles(), files);
}

// Once the copy holds the archive the files were taken in; and a program that keeps its files in
// the game folder takes nothing anywhere.
TEST_F(TakeIn, HappensOnceAndOnlyForTheCopy) {
  Put("game", {{"ScoreArc.txt", " 850|3|Har|5|Ann\r\n"}, {"Scores.txt", RankFile("5  850 640")}});
  TakeInGameFolderFiles({root / "game", root / "copy", root / "game"});
  EXPECT_TRUE(fs::is_empty(root / "copy"));
  Put("copy", {{"scorearc.txt", ""}});
  TakeInGameFolderFiles(folders);
  EXPECT_EQ(root.Read("copy/scorearc.txt"), "");
  EXPECT_FALSE(root.Exists("copy/Scores.txt"));
}

// A journal of the game folder that cannot be read as one (saved as UTF-16) is named, and stays
// where it is; every other file, the archive above all, is taken in.
TEST_F(TakeIn, NamesAFileLeftOut) {
  Put("copy", {{"ScoreJournal.csv", kStart + kAnn}});
  Put("game", {{"ScoreJournal.csv", std::string("\xFF\xFE"
                                                "f\0i\0",
                                                6)},
               {"ScoreArc.txt", " 850|3|Har|5|Ann\r\n"}});
  try {
    TakeInGameFolderFiles(folders);
    ADD_FAILURE() << "no error";
  } catch (const ProgramError& error) {
    EXPECT_EQ(std::string(error.what()), std::string(kNotTakenIn) + "ScoreJournal.csv");
  }
  EXPECT_EQ(root.Read("copy/ScoreArc.txt"), " 850|3|Har|5|Ann\r\n");
  EXPECT_EQ(root.Read("copy/ScoreJournal.csv"), kStart + kAnn);
  EXPECT_FALSE(root.Exists("copy/ScoreJournalWaiting.csv"));
}

}  // namespace
}  // namespace varnholt
