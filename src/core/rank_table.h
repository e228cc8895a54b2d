// The rank table: for each of the game's 12 ranks the highest score and the lowest non-zero
// score ever seen, kept across runs in "Scores.txt".
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

#include "core/file_set.h"
#include "core/kept_file.h"
#include "core/slots.h"
#include "core/standing_notes.h"
#include "core/text_box.h"

namespace varnholt {

struct RankTable {
  std::array<int16_t, kRankCount> RankHigh{};     // only ever raised
  std::array<int16_t, kRankCount> RankLow{};      // 0 while no low has been seen
  KeptFile file{kRankTableName, kRankTableName};  // what the run has taken in of the file

  // The start values: all 0, but a high of 1500 for the top rank.
  RankTable() { RankHigh[kRankCount - 1] = 1500; }
  // Tables are equal when their values are.
  bool operator==(const RankTable& other) const {
    return RankHigh == other.RankHigh && RankLow == other.RankLow;
  }
};

// Takes the slot's score into the table; true when a value changed. A slot whose rank or house
// has no table entry changes nothing.
bool UpdateRankTable(RankTable& table, const Slot& slot);

// Appends the header line and one line per rank.
void ListRankTable(const RankTable& table, TextBox& memo);

// Merges "Scores.txt" of the folder into the table. A file that cannot be opened adds the line
// "File Scores.txt Not Found". A record with a bad number is skipped, and once the other records
// are merged the load raises "Invalid numeric input".
void LoadRankTable(const std::filesystem::path& folder, RankTable& table, TextBox& memo);

// Writes the table to "scores.txt" of the folder; true when it is on the disk. A file that is
// there is taken in first whenever the table does not hold it as it stands (KeptFile), and the
// notes tell while it cannot be read. Any failure adds the line "post fail" and leaves the
// earlier file whole.
bool SaveRankTable(const std::filesystem::path& folder, RankTable& table, TextBox& memo,
                   StandingNotes& notes);

}  // namespace varnholt
