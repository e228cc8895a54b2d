// The rows of the game journal "ScoreJournal.csv": CSV in UTF-8, a header line that names the
// columns, then one row per game with the date and time the program first saw it. A journal the
// program starts has a byte-order mark, the columns first_seen,score,level,house,rank,player,
// "," between fields and CR LF after each line, as spreadsheets on Windows read it. One that a
// spreadsheet saved again may have ";" or a tab between its fields, its columns in another order
// or more of them, quotes around any field: its dialect is read from its header, and new rows
// are written in it, so that the file stays one CSV.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_set.h"
#include "core/game_record.h"

namespace varnholt {

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

inline constexpr size_t kJournalColumns = 6;
// The names of the columns in the order of a new journal.
inline constexpr std::array<std::string_view, kJournalColumns> kJournalColumnNames = {
    "first_seen", "score", "level", "house", "rank", "player"};

// The byte-order mark and the header line of a new journal.
inline constexpr std::string_view kJournalStart =
    "\xEF\xBB\xBF"
    "first_seen,score,level,house,rank,player\r\n";

struct JournalRow {
  std::string first_seen;  // ISO 8601 with the offset from UTC; empty when not known
  GameRecord game;
};

// How a journal's lines are written.
struct JournalDialect {
  char separator = ',';
  std::string_view line_end = "\r\n";  // "\r\n", "\n" or "\r"
  // Where each column of kJournalColumnNames stands among a row's fields.
  std::array<size_t, kJournalColumns> places = {0, 1, 2, 3, 4, 5};
  size_t fields = kJournalColumns;  // the header's fields, other columns included

  bool operator==(const JournalDialect&) const = default;
};

// The dialect of a journal whose first line is `header` (no byte-order mark, no line end): the
// first of ",", ";" and tab that splits it into fields that name each of the six columns once,
// in any letter case and with blanks around. Nothing when none does. Its line end is CR LF: the
// header does not tell it.
std::optional<JournalDialect> ReadJournalHeader(std::string_view header);

// The row's line in the dialect, line end included: the house by its name, the rank in decimal,
// empty fields for the columns the program does not know. A field is quoted when it holds the
// separator, a quote or a line end, or blanks at either end. A text field (first_seen, house,
// player) that a spreadsheet would take for a formula, starting with "=", "+", "-", "@", a tab
// or a CR, gets an apostrophe before it, as OWASP advises against CSV injection; so does one
// that starts with an apostrophe, so that ReadJournalRow gives back every text as it was.
std::string FormatJournalRow(const JournalRow& row, const JournalDialect& dialect = {});

// The text as a spreadsheet must not run it, and as ReadJournalRow reads it back: with an
// apostrophe before it where it starts as a formula or with an apostrophe (FormatJournalRow).
std::string Defused(std::string_view text);

// The fields of one CSV line; nothing when a quoted field is left open or text follows its
// closing quote. `fields` keeps its strings' room from one call to the next.
bool SplitCsvLine(std::string_view line, char separator, std::vector<std::string>& fields);

// The row of a line without its line end: nothing for a line that holds no game row, such as
// the header, a line of more fields than the header or one without a number where it needs one.
// A row may lack fields after the last column it needs, as spreadsheets leave them off.
std::optional<JournalRow> ReadJournalRow(std::string_view line, const JournalDialect& dialect = {});
// The same with a reused buffer for the fields.
std::optional<JournalRow> ReadJournalRow(std::string_view line, const JournalDialect& dialect,
                                         std::vector<std::string>& fields);

}  // namespace varnholt
