#include "core/journal_rows.h"

#include <vector>

#include "runtime/integer_text.h"

namespace varnholt {
namespace {

constexpr size_t kColumns = 6;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool NeedsQuotes(std::string_view field) {
  return field.find_first_of(",\"\r\n") != std::string_view::npos || field.starts_with(' ') ||
         field.ends_with(' ');
}

std::string CsvField(std::string_view field) {
  if (!NeedsQuotes(field)) return std::string(field);
  std::string quoted = "\"";
  for (const char c : field) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + '"';
}

// Adds a quoted field's text, from after its opening quote, to `field`; the position after its
// closing quote, or nothing when the quote is left open.
std::optional<size_t> ReadQuoted(std::string_view line, size_t position, std::string& field) {
  for (size_t quote; (quote = line.find('"', position)) != std::string_view::npos;) {
    field.append(line, position, quote - position);
    position = quote + 1;
    if (position == line.size() || line[position] != '"') return position;
    field += '"';  // a doubled quote
    ++position;
  }
  return std::nullopt;
}

// The fields of one CSV line; nothing when a quote is left open or text follows a closing one.
std::optional<std::vector<std::string>> CsvFields(std::string_view line) {
  std::vector<std::string> fields;
  fields.reserve(kColumns);
  for (size_t position = 0;; ++position) {  // each round starts a field and ends at its comma
    std::string& field = fields.emplace_back();
    if (position < line.size() && line[position] == '"') {
      const auto end = ReadQuoted(line, position + 1, field);
      if (!end || (*end < line.size() && line[*end] != ',')) return std::nullopt;
      position = *end;
    } else {
      const size_t comma = std::min(line.find(',', position), line.size());
      field.append(line, position, comma - position);
      position = comma;
    }
    if (position == line.size()) return fields;
  }
}

}  // namespace

std::string FormatJournalRow(const JournalRow& row) {
  const GameRecord& game = row.game;
  return CsvField(row.first_seen) + ',' + std::to_string(game.score) + ',' +
         std::to_string(game.level) + ',' + CsvField(HouseNameOfCode(game.house)) + ',' +
         std::to_string(game.rank) + ',' + CsvField(game.player) + "\r\n";
}

std::optional<JournalRow> ReadJournalRow(std::string_view line) {
  const auto fields = CsvFields(line);
  if (!fields || fields->size() != kColumns) return std::nullopt;
  const auto score = ReadDecimal((*fields)[1]);
  const auto level = ReadDecimal((*fields)[2]);
  const auto rank = ReadDecimal((*fields)[4]);
  if (!score || !level || !rank) return std::nullopt;
  return JournalRow{
      (*fields)[0],
      {*score, *level, std::string(HouseCodeOfName((*fields)[3])), *rank, (*fields)[5]}};
}

void ForEachJournalRow(std::string_view text, const std::function<void(JournalRow)>& on_row) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  for (size_t end; (end = text.find('\n')) != std::string_view::npos;) {
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (auto row = ReadJournalRow(line)) on_row(std::move(*row));
    text.remove_prefix(end + 1);
  }
}

}  // namespace varnholt
