// Another folder's scores taken into this folder's: an old install's, a copy's, a backup's or a
// friend's. The other folder is only read, and never through a link for a file of the program's
// own; what a take-in would add is known before anything is written.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/journal_rows.h"
#include "core/rank_table.h"
#include "core/score_archive.h"

namespace varnholt {

// What a take-in of another folder's archive would add to this one's.
struct ScoresTakeIn {
  bool archive_found = false;  // the other folder holds an archive that could be read
  // The other archive's games that this list holds in no letter case, sorted, each once in any
  // letter case, as the archive window's duplicate removal would keep them.
  std::vector<std::string> new_games;
  // The other journal's first_seen of each new game, in the same order; empty where it has none.
  std::vector<std::string> first_seen;
  int known = 0;      // the other archive's games that the list holds already
  int not_games = 0;  // its lines that hold no game, placeholders and empty lines aside
  int dated = 0;      // the new games with a first_seen
  int beyond = 0;     // the new games that do not fit in the list: none is taken in then
};

// Reads the other folder's "ScoreArc.txt" (any spelling) and, for the dates, its journal, and
// weighs them against `archive`. Raises InOutError when a file is there but cannot be read.
ScoresTakeIn PlanScoresTakeIn(const std::filesystem::path& other, const ArchiveList& archive);

// The rank table as if each game had been read from a slot; true when it changed.
bool RankGames(const std::vector<std::string>& games, RankTable& table);

// The journal rows of the new games, each with its first_seen.
std::vector<JournalRow> JournalRowsOf(const ScoresTakeIn& take_in);

}  // namespace varnholt
