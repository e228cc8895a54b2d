/*
 * Puts the fields of an archive line into a spoken phrase, joined by commas; a line that
 * ReadArchiveFields cannot split is passed on whole.
 */
#include "events/spoken_game.h"

#include "core/game_record.h"
#include "core/slots.h"
#include "runtime/integer_text.h"
#include "runtime/windows1252.h"

namespace varnholt {
namespace {

// The rank's title without its number ("Emperor"), or "rank 12" for a rank without one.
std::string RankWords(int rank) {
  if (rank < 0 || rank >= kRankCount) return "rank " + std::to_string(rank);
  const std::string_view title = Trim(RankNames[static_cast<size_t>(rank)]);
  // The number ends at the first space of the trimmed title; the second trim drops any further
  // padding before the name.
  return std::string(Trim(title.substr(title.find(' '))));
}

}  // namespace

std::string SpokenArchiveLine(std::string_view line) {
  const auto game = ReadArchiveFields(line);
  if (!game) return Windows1252ToUtf8(line);
  std::string words = std::to_string(game->score) + (game->score == 1 ? " point" : " points");
  words += ", mission " + std::to_string(game->level);
  words += ", " + std::string(HouseNameOfCode(game->house));
  words += ", " + RankWords(game->rank);
  // A blank name adds nothing, so the phrase then ends with the rank and no trailing comma.
  if (const std::string_view player = Trim(game->player); !player.empty()) {
    words += ", ";
    words += player;
  }
  return words;
}

}  // namespace varnholt
