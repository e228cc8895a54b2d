// Any "ScoreJournal.csv": read in two pieces it is what it is read whole, and a journal gives the
// same rows; every row, written back in the journal's dialect, reads as the same row; its last
// line, taken for torn and ended as the program ends it, reads as no row, and a row appended
// after it as that row; and the statistics page of it is made, whatever its dates, in bounded
// time and no larger than 200 KB.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/journal_text.h"
#include "core/stats_page.h"
#include "fuzz_support.h"

namespace {

using namespace varnholt;

constexpr int64_t kPageTime = 1900000000;  // March 2030
constexpr size_t kLargestPage = 200 * 1024;

std::string Described(const JournalRow& row) {
  return row.first_seen + "\x1F" + GameKey(row.game);
}

struct Read {
  JournalTextKind kind;
  std::vector<std::string> rows;  // of a journal; what came before another kind was found is none
  bool operator==(const Read&) const = default;
};

// The text fed in two pieces cut at `cut`, each row checked to read back the same once written
// in the dialect.
Read ReadInPieces(std::string_view text, size_t cut) {
  std::vector<std::string> rows;
  std::optional<JournalReader> reader;
  reader.emplace([&](const JournalRow& row) {
    rows.push_back(Described(row));
    const JournalDialect& dialect = reader->dialect();
    std::string line = FormatJournalRow(row, dialect);
    if (!line.ends_with(dialect.line_end)) fuzz::Fail("a row ends in the journal's line end");
    line.resize(line.size() - dialect.line_end.size());
    const auto again = ReadJournalRow(line, dialect);
    if (!again || Described(*again) != Described(row)) {
      fuzz::Fail("a row written reads back the same: " + fuzz::Escaped(line));
    }
  });
  reader->Feed(text.substr(0, cut));
  reader->Feed(text.substr(cut));
  reader->Finish();
  if (reader->kind() != JournalTextKind::kJournal) rows.clear();
  return {reader->kind(), rows};
}

// The text, taken for one whose last line a write cut short, ended and followed by a row: its
// rows are the rows before the torn line, and the new one.
void CheckTornEnd(std::string_view text) {
  std::vector<std::string> rows;
  JournalReader reader([&](const JournalRow& row) { rows.push_back(Described(row)); });
  reader.Feed(text);
  reader.Finish(true);
  if (reader.kind() != JournalTextKind::kJournal || reader.blank()) return;
  const JournalRow next{"2024-12-14T17:35:02+01:00", {1, 1, "Atr", 0, "\"Next\", \r\n"}};
  rows.push_back(Described(next));
  const std::string ended =
      std::string(text) + reader.EndLine() + FormatJournalRow(next, reader.dialect());
  std::vector<std::string> again;
  ReadJournalText(ended, [&](const JournalRow& row) { again.push_back(Described(row)); });
  if (again != rows) fuzz::Fail("a torn line ended reads as no row: " + fuzz::Escaped(ended));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::Bytes(data, size);
  Read whole{};
  whole.kind =
      ReadJournalText(text, [&](const JournalRow& row) { whole.rows.push_back(Described(row)); });
  if (whole.kind != JournalTextKind::kJournal) whole.rows.clear();
  if (ReadInPieces(text, size / 2) != whole) fuzz::Fail("pieces read as the whole");
  CheckTornEnd(text);
  if (StatsPageHtml(GatherStatsFigures(ArchiveList(), text, kPageTime)).size() > kLargestPage) {
    fuzz::Fail("the page is at most 200 KB");
  }
  return 0;
}
