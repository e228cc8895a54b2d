// A game as the journal and the statistics page know it: an archive line that holds a real
// game, with its fields read as numbers and its player's name in UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace varnholt {

struct GameRecord {
  int32_t score = 0;
  int32_t level = 0;
  std::string house;  // the house code, "Atr", "Har", "Ord", "Smg" or another, in UTF-8
  int rank = 0;
  std::string player;  // UTF-8
};

bool operator==(const GameRecord& a, const GameRecord& b);

// The game of an archive line: the score and the level in decimal (blanks around them allowed),
// a house code of three characters, the rank in one or two hexadecimal digits and the player's
// name after the fourth "|"; the house code and the name are Windows-1252 in the line. Nothing for
// a line of another shape, for the default line and for an empty or erased slot (score 0 and no
// name).
std::optional<GameRecord> ReadGameRecord(std::string_view line);
// The fields of any line of that shape, the default line and an erased slot's line included.
std::optional<GameRecord> ReadArchiveFields(std::string_view line);

// The fields of an archive line as ReadGameRecord reads them, without a copy: the house code and
// the name stay Windows-1252 views into the line. Nothing where ReadGameRecord gives nothing.
struct GameFields {
  int32_t score = 0;
  int32_t level = 0;
  std::string_view house;
  int rank = 0;
  std::string_view player;
};
std::optional<GameFields> ReadGameFields(std::string_view line);
// True for an archive line that reads as a game but holds none: the default line, an empty or an
// erased slot. The archive keeps such lines as they are; what the program adds (the journal, the
// statistics page, the archive window's counts) leaves them out.
bool HoldsNoGame(std::string_view line);
// The same for a game read from elsewhere (a journal's row).
bool HoldsNoGame(const GameRecord& game);

// What tells one game from another: the fields as numbers, so that "0300|2|Har|3|Ann" and
// " 300|2|Har|3|Ann" are the same game.
std::string GameKey(const GameRecord& game);
// A number for the GameKey: two of a million games share one about once in 10^7 cases.
uint64_t GameHash(const GameRecord& game);

// The house's name without padding ("Atreides"), or a code without a house as it stands.
std::string_view HouseNameOfCode(std::string_view code);
// The code of a house's name; any other text is a code already and stands for itself.
std::string_view HouseCodeOfName(std::string_view name);

}  // namespace varnholt
