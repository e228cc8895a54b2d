// Any "ScoreJournal.csv": every row read from it is written back as a row that reads as the same
// game with the same first_seen, and the statistics page of it is made without a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/journal_rows.h"
#include "core/stats_page.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace varnholt;
  const std::string_view text = fuzz::Bytes(data, size);
  ForEachJournalRow(text, [](const JournalRow& row) {
    std::string line = FormatJournalRow(row);
    if (!line.ends_with("\r\n")) fuzz::Fail("a row ends in CR LF");
    line.resize(line.size() - 2);
    const auto again = ReadJournalRow(line);
    if (!again || again->first_seen != row.first_seen ||
        GameKey(again->game) != GameKey(row.game)) {
      fuzz::Fail("a row written reads back the same: " + fuzz::Escaped(line));
    }
  });
  StatsPageHtml(GatherStatsFigures(ArchiveList(), text));
  return 0;
}
