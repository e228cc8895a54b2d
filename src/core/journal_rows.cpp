/*
 * Turns game records into CSV lines and back. ReadJournalHeader finds the dialect, and that
 * dialect then steers both directions: FormatJournalRow defuses, quotes and places the values by
 * it, and ReadJournalRow splits a line, picks the values from the same places and undoes the
 * defusing. Header and rows both pass through SplitCsvLine, so they obey the same quoting. No
 * state is kept between calls apart from the fields buffer a caller may hand in.
 */
#include "core/journal_rows.h"

#include <algorithm>

#include "runtime/ascii.h"
#include "runtime/integer_text.h"

namespace varnholt {
namespace {

constexpr std::string_view kSeparators = ",;\t";
constexpr std::string_view kFormulaStarts = "=+-@\t\r";
constexpr char kApostrophe = '\'';

bool StartsAFormula(std::string_view text) {
  return !text.empty() && kFormulaStarts.find(text.front()) != std::string_view::npos;
}

// Takes off an apostrophe only where Defused would have put one: "'=1" gives "=1" and "''a" gives
// "'a", while "'tis" or a lone apostrophe stays as it is.
std::string_view ReadTextField(std::string_view field) {
  if (field.starts_with(kApostrophe) &&
      (StartsAFormula(field.substr(1)) || field.substr(1).starts_with(kApostrophe))) {
    field.remove_prefix(1);
  }
  return field;
}

std::string CsvField(std::string_view field, char separator) {
  // The array has no terminating zero, so the view below needs its explicit size.
  const std::array<char, 4> special = {separator, '"', '\r', '\n'};
  const bool quoted = field.find_first_of(std::string_view(special.data(), special.size())) !=
                          std::string_view::npos ||
                      field.starts_with(' ') || field.ends_with(' ');
  if (!quoted) return std::string(field);
  std::string text = "\"";
  for (const char c : field) {
    text += c;
    if (c == '"') text += '"';
  }
  return text + '"';
}

// Adds a quoted field's text, from after its opening quote, to `field`; the position after its
// closing quote, or nothing when the quote is left open.
std::optional<size_t> ReadQuoted(std::string_view line, size_t position, std::string& field) {
  for (size_t quote; (quote = line.find('"', position)) != std::string_view::npos;) {
    field.append(line, position, quote - position);
    position = quote + 1;
    // The size test has to come first: a closing quote may be the line's last character, with
    // nothing after it to look at.
    if (position == line.size() || line[position] != '"') return position;
    field += '"';  // a doubled quote
    ++position;
  }
  return std::nullopt;
}

// Blanks around a number are dropped, whereas ReadJournalRow takes text fields untrimmed.
std::optional<int32_t> ReadNumber(std::string_view field) {
  return ReadDecimal(Trim(field));
}

}  // namespace

std::string Defused(std::string_view text) {
  const bool marked = StartsAFormula(text) || text.starts_with(kApostrophe);
  return marked ? kApostrophe + std::string(text) : std::string(text);
}

bool SplitCsvLine(std::string_view line, char separator, std::vector<std::string>& fields) {
  size_t count = 0;
  // A field ends with the position on its separator or at the line's end, and the step skips the
  // separator. So "a," gives "a" and an empty field, and an empty line gives one empty field.
  for (size_t position = 0;; ++position) {  // each round reads a field up to its separator
    // Strings from an earlier call are cleared and refilled; the surplus goes only at the
    // successful end. After a false return the buffer may still hold old fields.
    if (count == fields.size()) fields.emplace_back();
    std::string& field = fields[count++];
    field.clear();
    // A quote opens a field only as its first character; in a"b it is plain text.
    if (position < line.size() && line[position] == '"') {
      const auto end = ReadQuoted(line, position + 1, field);
      if (!end || (*end < line.size() && line[*end] != separator)) return false;
      position = *end;
    } else {
      const size_t end = std::min(line.find(separator, position), line.size());
      field.append(line, position, end - position);
      position = end;
    }
    if (position == line.size()) {
      fields.resize(count);
      return true;
    }
  }
}

std::optional<JournalDialect> ReadJournalHeader(std::string_view header) {
  std::vector<std::string> fields;
  for (const char separator : kSeparators) {
    // With "," a header separated by ";" stays one field that matches no column name, so the next
    // separator is tried.
    if (!SplitCsvLine(header, separator, fields)) continue;
    JournalDialect dialect{.separator = separator, .fields = fields.size()};
    bool all_once = true;
    for (size_t column = 0; column < kJournalColumns && all_once; ++column) {
      const auto named = [&](const std::string& field) {
        return EqualIgnoringCase(Trim(field), kJournalColumnNames[column]);
      };
      const auto place = std::ranges::find_if(fields, named);
      // Counting from the first match is enough, as nothing before it matched. A name that appears
      // twice rules the separator out, since its place would be ambiguous.
      all_once = place != fields.end() && std::count_if(place, fields.end(), named) == 1;
      if (all_once) dialect.places[column] = static_cast<size_t>(place - fields.begin());
    }
    if (all_once) return dialect;
  }
  return std::nullopt;
}

std::string FormatJournalRow(const JournalRow& row, const JournalDialect& dialect) {
  const GameRecord& game = row.game;
  const std::array<std::string, kJournalColumns> values = {
      Defused(row.first_seen),    std::to_string(game.score),
      std::to_string(game.level), Defused(HouseNameOfCode(game.house)),
      std::to_string(game.rank),  Defused(game.player)};
  // These views point into the strings of values, which must outlive them. Each place must be
  // below dialect.fields, as it is in a dialect from ReadJournalHeader.
  std::vector<std::string_view> fields(dialect.fields);
  for (size_t column = 0; column < kJournalColumns; ++column) {
    fields[dialect.places[column]] = values[column];
  }
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += dialect.separator;
    line += CsvField(fields[i], dialect.separator);
  }
  return line += dialect.line_end;
}

std::optional<JournalRow> ReadJournalRow(std::string_view line, const JournalDialect& dialect,
                                         std::vector<std::string>& fields) {
  // With eight header fields and the last needed column at place 5, six to eight fields pass.
  // JournalReader::EndLine relies on the upper limit to spoil a torn row with extra separators.
  if (!SplitCsvLine(line, dialect.separator, fields) || fields.size() > dialect.fields ||
      fields.size() <= *std::ranges::max_element(dialect.places)) {
    return std::nullopt;
  }
  const auto field = [&](size_t column) -> const std::string& {
    return fields[dialect.places[column]];
  };
  const auto score = ReadNumber(field(1));
  const auto level = ReadNumber(field(2));
  const auto rank = ReadNumber(field(4));
  if (!score || !level || !rank) return std::nullopt;
  return JournalRow{std::string(ReadTextField(field(0))),
                    {*score, *level, std::string(HouseCodeOfName(ReadTextField(field(3)))), *rank,
                     std::string(ReadTextField(field(5)))}};
}

std::optional<JournalRow> ReadJournalRow(std::string_view line, const JournalDialect& dialect) {
  std::vector<std::string> fields;
  return ReadJournalRow(line, dialect, fields);
}

}  // namespace varnholt
