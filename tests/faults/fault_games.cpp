/*
 * Derives games, archive lines and slot images from a number alone, so that the process that
 * writes them and the test that checks them agree without exchanging data. WrittenGame sets the
 * fields, and the line and round functions build on it.
 */
#include "fault_games.h"

#include <charconv>
#include <cstdio>
#include <vector>

namespace varnholt::testing {

std::string SaveLoopGame(int pass) {
  std::array<char, 32> name{};
  std::snprintf(name.data(), name.size(), "1000|5|Ord|7|Pass%06d", pass);
  return name.data();
}

RankTable SaveLoopRanks(int pass) {
  RankTable table;
  table.RankHigh[0] = static_cast<int16_t>(pass);
  return table;
}

SlotBytes WrittenGame(int id) {
  // Scores run from 1000 to 9999 and repeat: ids 12 and 9012 both get 1012, but their names
  // differ.
  const auto score = static_cast<int16_t>(1000 + id % 9000);
  return {static_cast<uint8_t>(id % kRankCount), static_cast<uint8_t>(id % 3),
          static_cast<int8_t>(1 + id % 9), score,
          "G" + std::to_string(id) + "/" + std::to_string(score)};
}

std::string WrittenGameLine(int id) {
  return BuildArchiveLine(DecodeSlot(MakeImage({WrittenGame(id)}), 0));
}

int WrittenGameOf(std::string_view archive_line) {
  const size_t name = archive_line.rfind("|G");
  if (name == std::string_view::npos) return -1;
  int id = -1;
  const char* digits = archive_line.data() + name + 2;
  std::from_chars(digits, archive_line.data() + archive_line.size(), id);
  // "|G12/1012" parses to 12, which counts only when the line rebuilt from 12 is equal throughout.
  return id >= 0 && WrittenGameLine(id) == archive_line ? id : -1;
}

HsImage WrittenRound(int round) {
  std::vector<SlotBytes> games;
  for (int k = 0; k < kSlotCount; ++k) games.push_back(WrittenGame(kSlotCount * round + k));
  return MakeImage(games);
}

}  // namespace varnholt::testing
