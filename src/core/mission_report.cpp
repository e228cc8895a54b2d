/*
 * Gathers figures from the archive in one pass and prints them as two tables of fixed width.
 * CountMissions hands each list item to CountMission, which parses it with ReadGame and adds it to
 * the cells of its level. WriteReport only formats the finished statistics, with lambdas that pick
 * two figures per cell. WriteMissionReport commits the file last, after the whole report is
 * written.
 */
#include "core/mission_report.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/file_set.h"
#include "core/slots.h"
#include "runtime/file_names.h"
#include "runtime/integer_text.h"
#include "runtime/io_error.h"
#include "runtime/text_file.h"

namespace varnholt {
namespace {

constexpr size_t kGroupSearchLength = 20;
constexpr int16_t kLowShownUpTo = 1500;

constexpr std::string_view kTitleLine =
    "Mission  AllHouses      Atreides      Harkonen       Ordos";
constexpr std::string_view kHighLowHeader =
    "Level    Hi     Lo     Hi     Lo     Hi     Lo     Hi     Lo ";
constexpr std::string_view kAveragesTitle = "Averages    All    ";
constexpr std::string_view kAveragesHeader =
    "Level    Ave    ##     Ave    ##     Ave    ##     Ave    ##  ";
constexpr std::string_view kTotalsRule =
    "------------------------------------------------------------  ";

struct Game {
  int16_t score;
  int level;
};

// The length of the text's first "|"-separated field. The fields are short: a plain loop beats
// a search that must first be set up.
size_t FieldLength(std::string_view text) {
  size_t length = 0;
  while (length < text.size() && text[length] != '|') ++length;
  return length;
}

// The score and the level of an archive line: its first two "|"-separated fields.
std::optional<Game> ReadGame(std::string_view line) {
  const size_t first = FieldLength(line);
  // Without a bar the first field is the whole text, so there is no level to read; the check also
  // keeps first + 1 within the line for substr.
  if (first == line.size()) return std::nullopt;
  const std::string_view rest = line.substr(first + 1);
  const auto score = ParseInteger(Trim(line.substr(0, first)));
  const auto level = ParseInteger(Trim(rest.substr(0, FieldLength(rest))));
  // The range is tested before the cast, so a score of 40000 drops the line instead of wrapping to
  // a negative number.
  if (!score || !level || *score < INT16_MIN || *score > INT16_MAX) return std::nullopt;
  if (*level < 1 || *level > kLevels) return std::nullopt;
  return Game{static_cast<int16_t>(*score), *level};
}

}  // namespace

// The line "1200|3|Atr|B|Name" has score 1200 and level 3, so it enters cells[2][0] for all houses
// and cells[2][1] for Atreides, and adds one to totals[0] and totals[1]. A line with markers of
// two houses in the searched part counts for both.
void CountMission(MissionStatistics& statistics, std::string_view line) {
  const auto game = ReadGame(line);
  if (!game) return;
  const MarkedHouseSet houses = FindHouseMarkers(line.substr(0, kGroupSearchLength), true);
  for (int group = 0; group < kGroups; ++group) {
    if (group > 0 && !houses[group - 1]) continue;
    MissionCell& cell = statistics.cells[game->level - 1][group];
    ++cell.count;
    cell.sum += game->score;
    ++statistics.totals[group];
    if (game->score > cell.high) cell.high = game->score;
    if (game->score < cell.low) cell.low = game->score;
  }
}

namespace {

// The level takes 4 characters and each of the four groups 8 + 6, which makes a row of 60 while
// the numbers fit their widths.
std::string Row(int level, const std::array<MissionCell, kGroups>& cells, auto first, auto second) {
  std::string row = RightAligned(level, 4);
  for (const MissionCell& cell : cells)
    row += RightAligned(first(cell), 8) + RightAligned(second(cell), 6);
  return row;
}

void WriteReport(FileReplacement& file, const MissionStatistics& statistics) {
  const auto high = [](const MissionCell& cell) { return cell.high; };
  // An untouched cell still has its starting low of 1700, which is above the limit and so prints
  // as 0.
  const auto low = [](const MissionCell& cell) { return cell.low > kLowShownUpTo ? 0 : cell.low; };
  const auto average = [](const MissionCell& cell) {
    // The test keeps a level without games from dividing by zero. The fraction is dropped: a sum
    // of 2501 over 2 games gives 1250.
    return cell.count > 0 ? cell.sum / cell.count : 0;
  };
  const auto count = [](const MissionCell& cell) { return cell.count; };
  file.WriteLine(kTitleLine);
  file.WriteLine(kHighLowHeader);
  for (int level = 1; level <= kLevels; ++level) {
    file.WriteLine(Row(level, statistics.cells[level - 1], high, low));
  }
  file.WriteLine(kHighLowHeader);
  file.WriteLine(kAveragesTitle);
  file.WriteLine(kAveragesHeader);
  for (int level = 1; level <= kLevels; ++level) {
    file.WriteLine(Row(level, statistics.cells[level - 1], average, count));
  }
  file.WriteLine(kTotalsRule);
  const auto& totals = statistics.totals;
  // The 18 is the level's 4 plus the first group's 8 + 6, and each 14 is one more group, so the
  // totals end under the ## columns.
  file.WriteLine(RightAligned(totals[0], 18) + RightAligned(totals[1], 14) +
                 RightAligned(totals[2], 14) + RightAligned(totals[3], 14));
}

}  // namespace

MissionStatistics CountMissions(const ArchiveList& archive) {
  MissionStatistics statistics;
  for (int i = 0; i < archive.Count(); ++i) CountMission(statistics, archive.Get(i));
  return statistics;
}

void WriteMissionReport(const std::filesystem::path& folder, const ArchiveList& archive) {
  FileReplacement file(PathForSaving(folder, kMissionReportName));
  WriteReport(file, CountMissions(archive));
  file.Commit();
}

}  // namespace varnholt
