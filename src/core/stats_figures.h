// The figures of the statistics page: from the archive's games (ReadGameRecord: not the default
// line, nor the lines of empty or erased slots) the mission statistics of the report, the games
// per house and the best games; from the journal the games with a known date, gathered
// row by row as the journal is read, so that the page needs none of its rows.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/game_record.h"
#include "core/journal_rows.h"
#include "core/mission_report.h"
#include "core/svg_charts.h"

namespace varnholt {

inline constexpr size_t kBestGamesShown = 10;
// The first moment the page draws: 1 January 1998, UTC, before which no game of Dune 2000 was
// played. Dates before it, and dates after the page was written, are left out, and the page
// says how many.
inline constexpr int64_t kFirstDrawnSecond = 883612800;
inline constexpr int64_t kLastDrawnSlack = 86400;  // after now, for a clock a little ahead

// The journal's games that the page draws by their date, as it draws them.
struct DatedFigures {
  int count = 0;
  int64_t first = 0;  // the moments of the first and of the last, in seconds since 1970, UTC
  int64_t last = 0;
  // Each level's new bests in time order: the games of levels 1 to 9 that score more than every
  // game of their level before them; of games of the same moment, the earlier row comes first.
  std::array<std::vector<TimePoint>, kLevels> bests;
  // The games per month of their local date, 12 × year + the month's number - 1.
  std::map<int32_t, int> months;
};

struct StatsFigures {
  MissionStatistics missions;  // the figures of "ScoreRanks.txt", of the games alone
  int games = 0;               // the archive's games
  // The games per house name: Atreides, Harkonnen, Ordos, Smuggler, then the eight most frequent
  // other house codes, and the rest together.
  std::vector<std::pair<std::string, int>> houses;
  std::vector<GameRecord> best_games;  // the best first; of equal scores, the first in the archive
  int journal_rows = 0;
  DatedFigures dated;          // the dated games the page draws
  int dated_too_early = 0;     // dated before kFirstDrawnSecond
  int dated_too_late = 0;      // dated after the page was written
  std::string journal_unread;  // why the journal was not read, when it was not
};

// The journal's figures, gathered from its rows one at a time in the journal's order; a page
// written at any moment takes its journal figures from them.
class JournalFigures {
 public:
  // Games dated after `last_drawn` are counted as dated after the page, and no more; of the
  // others, the latest are kept one by one, so that a page written before their date leaves
  // them out.
  explicit JournalFigures(int64_t last_drawn = std::numeric_limits<int64_t>::max())
      : last_drawn_(last_drawn) {}

  void Add(const JournalRow& row);
  // Sets the journal's figures of a page written at `now`, seconds since 1970, UTC; false, and
  // `figures` as they were, when more of the games are dated after that page than are kept one
  // by one: the page then needs the journal read again.
  bool Fill(int64_t now, StatsFigures& figures) const;

 private:
  void AddBest(int32_t level, int64_t seconds, int32_t score);
  void KeepLatest(int64_t seconds, int32_t month);

  int64_t last_drawn_;
  int rows_ = 0;
  int too_early_ = 0;
  int too_late_ = 0;
  int dated_ = 0;  // the games dated from kFirstDrawnSecond to last_drawn_
  int64_t first_ = 0;
  std::array<std::multimap<int64_t, int32_t>, kLevels> bests_;  // each level's, by their moment
  std::map<int32_t, int> months_;
  std::multiset<std::pair<int64_t, int32_t>> latest_;  // the latest games' moments and months
  bool latest_dropped_ = false;  // latest_ holds the latest games only, not all of them
};

// The archive's figures, the games that found it full (`journal_only`) among its games but not
// in the mission statistics of its report; the journal's are left empty.
StatsFigures GatherStatsFigures(const ArchiveList& archive,
                                std::span<const std::string> journal_only = {});
// Sets the journal's figures of a page written at `now` from its text, or why it is not read.
void ReadJournalFigures(std::string_view journal_text, int64_t now, StatsFigures& figures);
// The archive's figures, and the journal's from `journal_text`, the text of "ScoreJournal.csv",
// nothing when there is none; `now` the time of the page in seconds since 1 January 1970, UTC.
StatsFigures GatherStatsFigures(const ArchiveList& archive,
                                std::optional<std::string_view> journal_text, int64_t now);

// The moment of an ISO 8601 date and time with its offset ("2026-12-16T14:05:09+01:00", or "Z"
// for UTC), as seconds since 1 January 1970 UTC; nothing for any other text.
std::optional<int64_t> UtcSecondsOfIso(std::string_view text);

}  // namespace varnholt
