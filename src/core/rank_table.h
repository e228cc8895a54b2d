// The rank table: for each of the game's 12 ranks the highest score and the lowest non-zero
// score ever seen, kept across runs in "Scores.txt".
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

#include "core/slots.h"
#include "core/text_box.h"

namespace varnholt {

struct RankTable {
  std::array<int16_t, kRankCount> RankHigh{};  // only ever raised
  std::array<int16_t, kRankCount> RankLow{};   // 0 while no low has been seen

  // The start values: all 0, but a high of 1500 for the top rank.
  RankTable() { RankHigh[kRankCount - 1] = 1500; }
  bool operator==(const RankTable&) const = default;
};

// Takes the slot's score into the table; true when a value changed. A slot whose rank or house
// has no table entry changes nothing.
bool UpdateRankTable(RankTable& table, const Slot& slot);

// Appends the header line and one line per rank.
void ListRankTable(const RankTable& table, TextBox& memo);

// Merges "Scores.txt" of the folder into the table. A file that cannot be opened adds the line
// "File Scores.txt Not Found". A bad number raises "Invalid numeric input" at the end of its
// record, with the records before it merged.
void LoadRankTable(const std::filesystem::path& folder, RankTable& table, TextBox& memo);

// Writes the table to "scores.txt" of the folder; true when it is on the disk. Any failure adds
// the line "post fail" and leaves the earlier file whole.
bool SaveRankTable(const std::filesystem::path& folder, const RankTable& table, TextBox& memo);

}  // namespace varnholt
