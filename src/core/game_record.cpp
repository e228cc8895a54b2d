/*
 * Parses archive lines of the form score|level|house|rank|player, tells games from placeholder
 * lines, and derives a game's key and hash. ReadFields does the parsing for every reader here, and
 * RecordOf converts house and player from Windows-1252 to UTF-8. ReadGameFields and ReadGameRecord
 * refuse placeholders, while ReadArchiveFields lets them through. GameKey and GameHash both draw
 * on AddKeyPieces, so they cover the same bytes.
 */
#include "core/game_record.h"

#include <charconv>

#include "core/score_archive.h"
#include "core/slots.h"
#include "runtime/integer_text.h"
#include "runtime/windows1252.h"

namespace varnholt {
namespace {

constexpr size_t kHouseCodeLength = 3;
constexpr size_t kMaxRankDigits = 2;
// Must equal the player in kDefaultArchiveLine, trailing space included, or HoldsNoGame would
// return false for that line before parsing it.
constexpr std::string_view kDefaultPlayer = "Kell Arno ";

// The text before the next "|", which the text then starts after; nothing when there is none.
std::optional<std::string_view> NextField(std::string_view& text) {
  const size_t bar = text.find('|');
  if (bar == std::string_view::npos) return std::nullopt;
  const std::string_view field = text.substr(0, bar);
  text.remove_prefix(bar + 1);
  return field;
}

std::optional<int> ReadHexadecimalRank(std::string_view text) {
  unsigned rank = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rank, 16);
  // The whole text has to be digits: "1F" gives 31, while "1G", "100" and an empty field give
  // nothing.
  if (text.empty() || text.size() > kMaxRankDigits || error != std::errc() ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  return static_cast<int>(rank);
}

// Hands the pieces of the game's GameKey to `add`, in order.
template <typename Add>
void AddKeyPieces(const GameRecord& game, Add add) {
  // Room for the longest number, the 11 characters of "-2147483648". The numbers share this
  // buffer, so `add` must use up each piece before the next one overwrites it.
  char digits[16];
  const auto decimal = [&digits](int32_t number) {
    return std::string_view(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
  };
  add(decimal(game.score));
  add("|");
  add(decimal(game.level));
  add("|");
  add(game.house);
  add("|");
  // Decimal here, although archive lines hold the rank in hexadecimal: "0A" there becomes "10" in
  // the key.
  add(decimal(game.rank));
  add("|");
  add(game.player);
}

std::optional<GameFields> ReadFields(std::string_view line) {
  const auto score_text = NextField(line);
  const auto level_text = NextField(line);
  const auto house = NextField(line);
  const auto rank_text = NextField(line);
  // A failed NextField leaves the text without a bar, so the later calls fail too, and testing the
  // last field covers all four.
  if (!rank_text || house->size() != kHouseCodeLength) return std::nullopt;
  const auto score = ReadDecimal(Trim(*score_text));
  const auto level = ReadDecimal(Trim(*level_text));
  const auto rank = ReadHexadecimalRank(*rank_text);
  if (!score || !level || !rank) return std::nullopt;
  // What remains after the fourth bar is the player, untrimmed and with any further bars.
  return GameFields{*score, *level, *house, *rank, line};
}

bool IsGame(const GameFields& fields) {
  // ReadFields is used because ReadGameFields would call IsGame again while this static is being
  // initialised. The default line must stay parseable, since the result is dereferenced.
  static const GameFields kDefaultGame = *ReadFields(kDefaultArchiveLine);
  const auto same = [](const GameFields& a, const GameFields& b) {
    return a.score == b.score && a.level == b.level && a.house == b.house && a.rank == b.rank &&
           a.player == b.player;
  };
  return !(fields.score == 0 && fields.player.empty()) && !same(fields, kDefaultGame);
}

GameRecord RecordOf(const GameFields& fields) {
  return GameRecord{fields.score, fields.level, Windows1252ToUtf8(fields.house), fields.rank,
                    Windows1252ToUtf8(fields.player)};
}

}  // namespace

bool operator==(const GameRecord& a, const GameRecord& b) {
  return a.score == b.score && a.level == b.level && a.house == b.house && a.rank == b.rank &&
         a.player == b.player;
}

bool HoldsNoGame(const GameRecord& game) {
  static const GameRecord kDefaultGame = RecordOf(*ReadFields(kDefaultArchiveLine));
  return (game.score == 0 && game.player.empty()) || game == kDefaultGame;
}

bool HoldsNoGame(std::string_view line) {
  // Only a line without a name, or with the default line's, may be one: most are told at once.
  std::string_view name = line;
  for (int bar = 0; bar < 4; ++bar) {
    if (!NextField(name)) return false;
  }
  if (!name.empty() && name != kDefaultPlayer) return false;
  const auto fields = ReadFields(line);
  // A malformed line gives false, so this is not the opposite of ReadGameFields, which returns
  // nothing for malformed lines and placeholders alike.
  return fields && !IsGame(*fields);
}

std::optional<GameFields> ReadGameFields(std::string_view line) {
  auto fields = ReadFields(line);
  if (!fields || !IsGame(*fields)) return std::nullopt;
  return fields;
}

std::optional<GameRecord> ReadGameRecord(std::string_view line) {
  const auto fields = ReadGameFields(line);
  if (!fields) return std::nullopt;
  return RecordOf(*fields);
}

std::optional<GameRecord> ReadArchiveFields(std::string_view line) {
  const auto fields = ReadFields(line);
  if (!fields) return std::nullopt;
  return RecordOf(*fields);
}

std::string GameKey(const GameRecord& game) {
  std::string key;
  AddKeyPieces(game, [&key](std::string_view piece) { key += piece; });
  return key;
}

uint64_t GameHash(const GameRecord& game) {
  // FNV-1a over the key's bytes, then the finaliser of SplitMix64, which spreads them over all
  // 64 bits.
  uint64_t hash = 14695981039346656037ULL;
  AddKeyPieces(game, [&hash](std::string_view piece) {
    // The cast keeps bytes from 0x80 up, as in accented UTF-8 names, from being sign-extended
    // where char is signed, which would change the hash.
    for (const char c : piece) hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ULL;
  });
  hash = (hash ^ (hash >> 30)) * 0xBF58476D1CE4E5B9ULL;
  hash = (hash ^ (hash >> 27)) * 0x94D049BB133111EBULL;
  return hash ^ (hash >> 31);
}

std::string_view HouseNameOfCode(std::string_view code) {
  for (int house = 0; house < kHouseCount; ++house) {
    if (code == HouseCodes[house]) return Trim(HouseNames[house]);
  }
  // An unknown code comes back as it was given, so the result may point into the caller's text and
  // must not outlive it.
  return code;
}

std::string_view HouseCodeOfName(std::string_view name) {
  for (int house = 0; house < kHouseCount; ++house) {
    // Compared trimmed to match what HouseNameOfCode returns, so that its names lead back to their
    // codes.
    if (name == Trim(HouseNames[house])) return HouseCodes[house];
  }
  return name;
}

}  // namespace varnholt
