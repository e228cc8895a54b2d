// The rows of the game journal "ScoreJournal.csv": CSV after RFC 4180 in UTF-8 with a byte-order
// mark, lines ending in CR LF, a header line, then one row per game with the date and time the
// program first saw it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/game_record.h"

namespace varnholt {

inline constexpr std::string_view kJournalName = "ScoreJournal.csv";
// The byte-order mark and the header line, with which the file starts.
inline constexpr std::string_view kJournalStart =
    "\xEF\xBB\xBF"
    "first_seen,score,level,house,rank,player\r\n";

struct JournalRow {
  std::string first_seen;  // ISO 8601 with the offset from UTC; empty when not known
  GameRecord game;
};

// The row's line, line end included: the house by its name, the rank in decimal, and a field
// in quotes when it holds a comma, a quote, a line end or blanks at either end.
std::string FormatJournalRow(const JournalRow& row);

// The row of a line without its line end; nothing for a line that holds no game row, such as
// the header.
std::optional<JournalRow> ReadJournalRow(std::string_view line);

// Calls `on_row` with each row of a journal's text in file order. A row counts once its line
// has ended (in LF, after a CR or not): the text after the last line end is a row that a write
// did not finish, and is left out.
void ForEachJournalRow(std::string_view text, const std::function<void(JournalRow)>& on_row);

}  // namespace varnholt
