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
// The first moment the page draws: 1 January 1998, UTC, before which no game of Dune 2000 was
// played. Dates before it, and dates after the page was written, are left out, and the page
// says how many.
inline constexpr int64_t kFirstDrawnSecond = 883612800;
inline constexpr int64_t kLastDrawnSlack = 86400;  // after now, for a clock a little ahead

// A game of the journal whose first_seen is known.
struct DatedGame {
  int64_t utc_seconds;
  int32_t month;  // of the local date: 12 × year + the month's number - 1
  int32_t level;
  int32_t score;
};

struct StatsFigures {
  MissionStatistics missions;  // the figures of "ScoreRanks.txt"
  int games = 0;               // the archive's games
  // The games per house name: Atreides, Harkonnen, Ordos, Smuggler, then the eight most frequent
  // other house codes, and the rest together.
  std::vector<std::pair<std::string, int>> houses;
  std::vector<GameRecord> best_games;  // the best first; of equal scores, the first in the archive
  int journal_rows = 0;
  std::vector<DatedGame> dated;  // the dated games the page draws, in time order
  int dated_too_early = 0;       // dated before kFirstDrawnSecond
  int dated_too_late = 0;        // dated after the page was written
  std::string journal_unread;    // why the journal was not read, when it was not
};

// `journal_text` is the text of "ScoreJournal.csv", nothing when there is none; `now` the time
// of the page in seconds since 1 January 1970, UTC.
StatsFigures GatherStatsFigures(const ArchiveList& archive,
                                std::optional<std::string_view> journal_text, int64_t now);

// The moment of an ISO 8601 date and time with its offset ("2026-12-16T14:05:09+01:00", or "Z"
// for UTC), as seconds since 1 January 1970 UTC; nothing for any other text.
std::optional<int64_t> UtcSecondsOfIso(std::string_view text);

}  // namespace varnholt
