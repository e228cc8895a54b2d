// The backups in the user's data folder: each day's copies verified and named, the days kept as
// a clock moves over months, and a backups folder that cannot be written.
#include "core/backups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fixtures.h"
#include "runtime/io_error.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

const std::string kArchive = " 850|3|Har|5|Ann\r\n";
const std::string kRanks = "0  0 0\r\n";
const std::string kJournal = "first_seen,score,level,house,rank,player\r\n";

std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::ranges::sort(names);
  return names;
}

// The file's bytes; the file is closed again, as a rename over it on Windows needs.
std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string Day(int year, int month, int day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

TEST(Backups, KeepTheDaysFilesVerifiedBesideANoteOfTheGameFolder) {
  const TempFolder game;
  game.Write("scorearc.txt", kArchive);
  game.Write("Scores.txt", kRanks);
  game.Write("ScoreJournal.csv", kJournal);
  const TempFolder data;
  KeepBackup(game.path(), game.path(), data.path(), "2026-12-18");
  const fs::path kept = BackupsOf(data.path(), game.path());
  EXPECT_EQ(kept.parent_path(), data.path());
  EXPECT_TRUE(kept.filename().string().starts_with(game.path().filename().string() + " "));
  EXPECT_EQ(Entries(kept),
            (std::vector<std::string>{"2026-12-18", "Game folder.txt", "ScoreJournal.csv"}));
  EXPECT_EQ(Entries(kept / "2026-12-18"), (std::vector<std::string>{"ScoreArc.txt", "Scores.txt"}));
  EXPECT_EQ(Bytes(kept / "Game folder.txt"),
            fs::absolute(game.path()).lexically_normal().string() + "\r\n");
  game.Write("scorearc.txt", kArchive + "1200|8|Atr|9|Lee\r\n");
  KeepBackup(game.path(), game.path(), data.path(), "2026-12-18");  // the same day again
  EXPECT_EQ(Bytes(kept / "2026-12-18" / "ScoreArc.txt"), kArchive + "1200|8|Atr|9|Lee\r\n");
}

// One backup on the 15th of fifteen months, then ten days in a row: the last seven days stay,
// and the latest day of each of the last twelve months.
TEST(Backups, KeepTheLastSevenDaysAndTheLatestOfTwelveMonths) {
  const TempFolder game;
  game.Write("ScoreArc.txt", kArchive);
  const TempFolder data;
  std::vector<std::string> days;
  for (int month = 0; month < 15; ++month)
    days.push_back(Day(2025 + month / 12, 1 + month % 12, 15));
  for (int day = 1; day <= 10; ++day) days.push_back(Day(2026, 4, day));
  for (const std::string& day : days) KeepBackup(game.path(), game.path(), data.path(), day);
  std::vector<std::string> expected;
  for (int month = 4; month < 15; ++month) {
    expected.push_back(Day(2025 + month / 12, 1 + month % 12, 15));
  }
  for (int day = 4; day <= 10; ++day) expected.push_back(Day(2026, 4, day));
  expected.emplace_back("Game folder.txt");
  EXPECT_EQ(Entries(BackupsOf(data.path(), game.path())), expected);
}

TEST(Backups, AFolderThatCannotBeMadeRaisesAndLeavesTheGameFolderAsItWas) {
  const TempFolder game;
  game.Write("ScoreArc.txt", kArchive);
  const TempFolder data;
  data.Write("Backups", "a file where the folder would be");
  EXPECT_THROW(KeepBackup(game.path(), game.path(), data / "Backups", "2026-12-18"), InOutError);
  EXPECT_THROW(KeepBackup(game.path(), game.path(), fs::path(), "2026-12-18"), InOutError);
  EXPECT_EQ(game.Names(), std::vector<std::string>{"ScoreArc.txt"});
  EXPECT_EQ(game.Read("ScoreArc.txt"), kArchive);
}

}  // namespace
}  // namespace varnholt
