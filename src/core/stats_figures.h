// The figures of the statistics page: from the archive the mission statistics of the report,
// the games per house and the best games; from the journal the games with a known date.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/game_record.h"
#include "core/mission_report.h"

namespace varnholt {

inline constexpr size_t kBestGamesShown = 10;

// A game of the journal whose first_seen is known.
struct DatedGame {
  int64_t utc_seconds;
  std::string month;  // "2026-12", the month of the local date
  int32_t level;
  int32_t score;
};

struct StatsFigures {
  MissionStatistics missions;  // the figures of "ScoreRanks.txt"
  int games = 0;               // the archive's games
  // The games per house name: Atreides, Harkonnen, Ordos, Smuggler, then other house codes.
  std::vector<std::pair<std::string, int>> houses;
  std::vector<GameRecord> best_games;  // the best first; of equal scores, the first in the archive
  int journal_rows = 0;
  std::vector<DatedGame> dated;  // in time order
};

// `journal_text` is the text of "ScoreJournal.csv"; empty when there is none.
StatsFigures GatherStatsFigures(const ArchiveList& archive, std::string_view journal_text);

// The moment of an ISO 8601 date and time with its offset ("2026-12-16T14:05:09+01:00", or "Z"
// for UTC), as seconds since 1 January 1970 UTC; nothing for any other text.
std::optional<int64_t> UtcSecondsOfIso(std::string_view text);

}  // namespace varnholt
