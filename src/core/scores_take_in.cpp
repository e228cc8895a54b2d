/*
 * Works out what another folder's archive would add to this list, then turns that plan into rank
 * table changes and journal rows. PlanScoresTakeIn reads, sorts and compares without changing the
 * list, and has FirstSeenOf look up the dates; RankGames and JournalRowsOf parse the planned lines
 * again. The plan's new_games and first_seen are matched by index, so reordering or shortening one
 * means doing the same to the other.
 */
#include "core/scores_take_in.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>

#include "core/file_set.h"
#include "core/game_record.h"
#include "core/journal_text.h"
#include "runtime/ascii.h"
#include "runtime/io_error.h"
#include "runtime/text_file.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;

// The other journal's first_seen of each game; empty where it has none. A journal that cannot be
// read gives no dates: they are not worth a game.
std::vector<std::string> FirstSeenOf(const fs::path& other, const std::vector<std::string>& games) {
  std::vector<std::string> first_seen(games.size());
  std::optional<std::string> journal;
  try {
    journal = ReadTextIfThere(other, kJournalName, FileLinks::kRefuse);
  } catch (const InOutError&) {
    return first_seen;
  }
  if (!journal) return first_seen;
  std::unordered_map<uint64_t, size_t> places;
  for (size_t i = 0; i < games.size(); ++i) {
    if (const auto game = ReadGameRecord(games[i])) places.emplace(GameHash(*game), i);
  }
  ReadJournalText(*journal, [&](const JournalRow& row) {
    const auto place = places.find(GameHash(row.game));
    // The first row with a date wins; a row with an empty first_seen leaves the place open for a
    // later one.
    if (place != places.end() && first_seen[place->second].empty()) {
      first_seen[place->second] = row.first_seen;
    }
  });
  return first_seen;
}

// The slot that the game's archive line was made of; nothing for a game no slot can hold.
std::optional<Slot> SlotOf(const GameRecord& game) {
  const auto house = std::ranges::find(HouseCodes, game.house);
  // The ranges are checked before the casts below, which would wrap: a score of 40000 would become
  // -25536 in an int16_t.
  if (house == HouseCodes.end() || game.rank < 0 || game.rank >= kRankCount ||
      game.score < std::numeric_limits<int16_t>::min() ||
      game.score > std::numeric_limits<int16_t>::max()) {
    return std::nullopt;
  }
  Slot slot;
  slot.House = static_cast<uint8_t>(house - HouseCodes.begin());
  slot.Rank = static_cast<uint8_t>(game.rank);
  slot.Score = static_cast<int16_t>(game.score);
  return slot;
}

}  // namespace

ScoresTakeIn PlanScoresTakeIn(const fs::path& other, const ArchiveList& archive) {
  ScoresTakeIn plan;
  const auto text = ReadTextIfThere(other, kArchiveLoadName, FileLinks::kRefuse);
  if (!text) return plan;
  plan.archive_found = true;
  std::vector<std::string_view> games;
  for (const std::string_view line : LinesOf(*text, kMaxArchiveLineLength)) {
    if (ReadGameRecord(line)) {
      // These are views into text, which must stay alive until new_games gets its copies.
      games.push_back(line);
    } else if (!line.empty() && !HoldsNoGame(line)) {
      ++plan.not_games;
    }
  }
  // unique drops only neighbours, so the sort must first bring together the spellings that differ
  // in letter case.
  std::ranges::sort(games, SortsBefore);
  const auto twins = std::ranges::unique(games, EqualIgnoringCase);
  games.erase(twins.begin(), twins.end());
  for (const std::string_view game : games) {
    if (archive.HoldsIgnoringCase(game)) {
      ++plan.known;
    } else {
      plan.new_games.emplace_back(game);
    }
  }
  // With room for three more games and five new ones, beyond is 2; when there is room to spare,
  // the negative difference becomes 0.
  const int count = archive.Count() + static_cast<int>(plan.new_games.size());
  plan.beyond = std::max(0, count - ArchiveList::kMaxCount);
  plan.first_seen = FirstSeenOf(other, plan.new_games);
  plan.dated = static_cast<int>(std::ranges::count_if(
      plan.first_seen, [](const std::string& date) { return !date.empty(); }));
  return plan;
}

bool RankGames(const std::vector<std::string>& games, RankTable& table) {
  bool changed = false;
  for (const std::string& line : games) {
    const auto game = ReadGameRecord(line);
    const auto slot = game ? SlotOf(*game) : std::nullopt;
    // Each game with a slot updates the table, even after an earlier one changed it.
    if (slot && UpdateRankTable(table, *slot)) changed = true;
  }
  return changed;
}

std::vector<JournalRow> JournalRowsOf(const ScoresTakeIn& take_in) {
  std::vector<JournalRow> rows;
  for (size_t i = 0; i < take_in.new_games.size(); ++i) {
    if (auto game = ReadGameRecord(take_in.new_games[i])) {
      rows.push_back({take_in.first_seen[i], std::move(*game)});
    }
  }
  return rows;
}

}  // namespace varnholt
