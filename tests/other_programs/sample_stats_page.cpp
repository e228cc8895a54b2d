// Writes the statistics page of a made-up player group into a folder: about a year of games in
// the journal, with dates, after an archive of older games without: sample_stats_page FOLDER.
// The page rendering test and the README's picture use it.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/journal.h"
#include "core/slots.h"
#include "core/stats_page.h"

namespace {

using varnholt::ArchiveList;

constexpr int kOlderGames = 30;
constexpr int kEvenings = 70;
constexpr int64_t kPageTime = 1798761600;  // 1 January 2027, after the last evening

// A small deterministic generator: the same page on every run.
class Dice {
 public:
  int Roll(int sides) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>((state_ >> 33) % static_cast<unsigned>(sides));
  }

 private:
  unsigned long long state_ = 2000;
};

const std::vector<std::string> kPlayers = {"Paul", "Chani",     "Stilgar",   "J\xF6rg",
                                           "Feyd", "Irulan <3", "Gurney, H."};

// An archive line of a game at the level, `skill` (0 to 100) telling how good the player has
// become.
std::string GameLine(Dice& dice, int skill) {
  const int level = 1 + dice.Roll(9);
  const int house = dice.Roll(20) == 0 ? 3 : dice.Roll(3);
  const int score = 120 + level * 95 + skill * 4 + dice.Roll(260);
  char line[80];
  std::snprintf(line, sizeof line, "%4d|%d|%s|%X|%s", score, level,
                std::string(varnholt::HouseCodes[static_cast<size_t>(house)]).c_str(),
                std::min(11, score / 200), kPlayers[static_cast<size_t>(dice.Roll(7))].c_str());
  return line;
}

// Evenings from November 2025 on, two to eight days apart, in Central European time.
std::string EveningTime(int evening, Dice& dice) {
  static int day_of_year = 305;  // 1 November 2025
  day_of_year += 2 + dice.Roll(6);
  static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int year = 2025;
  int day = day_of_year;
  int month = 0;
  while (day >= kMonthDays[month]) {
    day -= kMonthDays[month];
    if (++month == 12) {
      month = 0;
      ++year;
    }
  }
  const bool summer = month >= 3 && month <= 9;
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d+0%d:00", year, month + 1, day + 1,
                19 + evening % 4, dice.Roll(60), dice.Roll(60), summer ? 2 : 1);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sample_stats_page FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  Dice dice;
  ArchiveList archive;
  for (int i = 0; i < kOlderGames; ++i) archive.Add(GameLine(dice, 0));
  varnholt::ScoreJournal journal(folder);
  while (journal.Step(archive)) {
  }
  for (int evening = 0; evening < kEvenings; ++evening) {
    std::vector<std::string> added;
    for (int game = 1 + dice.Roll(3); game > 0; --game) {
      std::string line = GameLine(dice, evening * 100 / kEvenings);
      if (archive.Add(line)) added.push_back(line);
    }
    journal.Record(added, EveningTime(evening, dice));
  }
  varnholt::WriteStatsPage(folder, archive, kPageTime);
  return 0;
}
