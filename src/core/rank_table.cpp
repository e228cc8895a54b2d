#include "core/rank_table.h"

#include <optional>
#include <string_view>

#include "runtime/file_names.h"
#include "runtime/integer_text.h"
#include "runtime/io_error.h"
#include "runtime/text_file.h"

namespace varnholt {
namespace {

constexpr size_t kMaxNumberLength = 32;

bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

// Reads the numbers of "Scores.txt": blanks and control characters are skipped across lines,
// a number's text runs to the next blank (at most 32 characters), and the end of the text reads
// as 0.
class NumberReader {
 public:
  explicit NumberReader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return position_ >= text_.size(); }

  // The number's low 16 bits taken as signed, or nothing for a text that is no number.
  std::optional<int16_t> Next() {
    while (!AtEnd() && IsBlank(text_[position_])) ++position_;
    const size_t start = position_;
    while (!AtEnd() && !IsBlank(text_[position_]) && position_ - start < kMaxNumberLength) {
      ++position_;
    }
    if (start == position_) return 0;
    const auto value = ParseInteger(text_.substr(start, position_ - start));
    if (!value) return std::nullopt;
    return static_cast<int16_t>(*value);
  }

  // Skips past the next line end: CR, LF or CR LF.
  void SkipLine() {
    while (!AtEnd() && text_[position_] != '\r' && text_[position_] != '\n') ++position_;
    if (AtEnd()) return;
    const bool carriage_return = text_[position_++] == '\r';
    if (carriage_return && !AtEnd() && text_[position_] == '\n') ++position_;
  }

 private:
  std::string_view text_;
  size_t position_ = 0;
};

void MergeRecord(RankTable& table, int16_t rank, int16_t high, int16_t low) {
  if (rank < 0 || rank >= kRankCount) return;
  int16_t& table_high = table.RankHigh[rank];
  int16_t& table_low = table.RankLow[rank];
  if (high > table_high) table_high = high;
  if (table_low == 0 && low > 0) table_low = low;
  if (table_low != 0 && low > 0 && table_low > low) table_low = low;
}

// Merges every record of the text into the table; false when a record had a bad number. Such a
// record is skipped and costs no other: the reading goes on to the end of the text.
bool MergeRecords(std::string_view text, RankTable& table) {
  NumberReader reader(text);
  bool whole = true;
  do {
    const auto rank = reader.Next();
    const auto high = reader.Next();
    const auto low = reader.Next();
    reader.SkipLine();
    if (rank && high && low) {
      MergeRecord(table, *rank, *high, *low);
    } else {
      whole = false;
    }
  } while (!reader.AtEnd());
  return whole;
}

// Takes in the file as it stands when the table does not hold it, then writes the table; false
// while the file cannot be read. A failure of the system raises InOutError.
bool WriteRankTable(const std::filesystem::path& folder, RankTable& table) {
  // A bad record of a file changed meanwhile is lost with the save, as one at start is.
  if (!table.file.ReadyToSave(folder, [&](std::string&& text) { MergeRecords(text, table); })) {
    return false;
  }
  FileReplacement file(PathForSaving(folder, kRankTableMadeName));
  for (int rank = 0; rank < kRankCount; ++rank) {
    file.WriteLine(std::to_string(rank) + "  " + std::to_string(table.RankHigh[rank]) + " " +
                   std::to_string(table.RankLow[rank]));
  }
  file.Commit();
  table.file.Saved(folder);
  return true;
}

}  // namespace

bool UpdateRankTable(RankTable& table, const Slot& slot) {
  if (!HasRankEntry(slot) || !HasHouseEntry(slot)) return false;
  int16_t& high = table.RankHigh[slot.Rank];
  int16_t& low = table.RankLow[slot.Rank];
  const int16_t score = slot.Score;
  bool changed = false;
  const auto set = [&changed](int16_t& entry, int16_t value) {
    entry = value;
    changed = true;
  };
  if (high < score) set(high, score);
  if (score != 0 && low > score) set(low, score);
  if (low == 0 && score > 0) set(low, score);
  return changed;
}

void ListRankTable(const RankTable& table, TextBox& memo) {
  memo.Append("  rank                  hi    low");
  for (int rank = 0; rank < kRankCount; ++rank) {
    memo.Append(std::string(RankNames[rank]) + "    " + std::to_string(table.RankHigh[rank]) +
                "    " + std::to_string(table.RankLow[rank]));
  }
}

void LoadRankTable(const std::filesystem::path& folder, RankTable& table, TextBox& memo) {
  bool whole = true;
  const bool loaded =
      table.file.Load(folder, [&](std::string&& text) { whole = MergeRecords(text, table); });
  if (!loaded) memo.Append("File Scores.txt Not Found");
  if (!whole) throw InOutError(IoFailure::kInvalidNumericInput);
}

bool SaveRankTable(const std::filesystem::path& folder, RankTable& table, TextBox& memo,
                   StandingNotes& notes) {
  bool saved = false;
  try {
    saved = WriteRankTable(folder, table);
  } catch (const InOutError&) {
    // told as every failed save is, by "post fail"
  }
  table.file.Tell(notes, memo);
  if (!saved) memo.Append("post fail");
  return saved;
}

}  // namespace varnholt
