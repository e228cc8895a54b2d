// The mission statistics report "ScoreRanks.txt": per mission level the best, worst and average
// score and the number of games, over all houses and per house, made from the archive.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

#include "core/score_archive.h"

namespace varnholt {

inline constexpr int kLevels = 9;  // mission levels 1 to 9
inline constexpr int kGroups = 4;  // all houses, Atreides, Harkonnen, Ordos

// The games of one group at one level.
struct MissionCell {
  int16_t high = 0;
  int16_t low = 1700;  // above any low shown: a cell without games shows a low of 0
  int16_t count = 0;
  int32_t sum = 0;
};

struct MissionStatistics {
  std::array<std::array<MissionCell, kGroups>, kLevels> cells{};  // [level - 1][group]
  std::array<int16_t, kGroups> totals{};
};

// Counts every archive line whose score and level read as numbers and whose level is 1 to 9:
// in the all-houses group, and in each house's group whose "|Atr|", "|Har|" or "|Ord|" stands
// in its first 20 characters.
MissionStatistics CountMissions(const ArchiveList& archive);
// Counts one line so.
void CountMission(MissionStatistics& statistics, std::string_view line);

// Writes the 25-line report of CountMissions. Every failure raises InOutError and leaves an
// earlier report whole.
void WriteMissionReport(const std::filesystem::path& folder, const ArchiveList& archive);

}  // namespace varnholt
