// The archive window's filter: a key in the find box, which reads the filter's words and goes
// over every line of the archive, at 100 lines and at the list's limit of 32767, against the
// anchor of one scan of the archive's bytes for a word (memmem). A plain word, a word of a
// field, and a date word once the journal's days are known.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench_archive.h"
#include "events/filtered_archive.h"

namespace varnholt {
namespace {

using bench::ArchiveLines;

// Words a player types, each with the text one key before it.
constexpr const char* kWords[][2] = {{"abc", "abcd"}, {"s:>150", "s:>1500"}, {"d:201", "d:2010"}};

// The days of the games, one for each, as a journal of twenty years gives them.
GameDates DatesOf(const std::vector<std::string>& lines) {
  GameDates dates;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (const auto game = ReadGameRecord(lines[i])) {
      const int year = 2006 + static_cast<int>(i % 20);
      dates.Add(GameHash(*game), std::to_string(year) + "-06-15T12:00:00Z");
    }
  }
  return dates;
}

void BM_FilterKey(benchmark::State& state) {
  const std::vector<std::string> lines = ArchiveLines(static_cast<int>(state.range(0)));
  ScoreArchive archive(lines);
  const GameDates dates = DatesOf(lines);
  FilteredArchive shown(archive, dates);
  const auto& word = kWords[state.range(1)];
  int key = 0;
  for (auto _ : state) {
    shown.SetFilter(word[++key % 2]);
    benchmark::DoNotOptimize(shown.Count());
  }
  state.SetLabel(word[1]);
}

void BM_ScanForAWord(benchmark::State& state) {
  std::string bytes;
  for (const std::string& line : ArchiveLines(static_cast<int>(state.range(0)))) {
    bytes += line + "\r\n";
  }
  constexpr char kAbsent[] = "qzqz";  // in no line: the scan goes over every byte
  if (::memmem(bytes.data(), bytes.size(), kAbsent, 4) != nullptr) state.SkipWithError("found");
  for (auto _ : state) {
    benchmark::DoNotOptimize(::memmem(bytes.data(), bytes.size(), kAbsent, 4));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

BENCHMARK(BM_FilterKey)->ArgsProduct({{100, 32767}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanForAWord)->Arg(32767)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace varnholt
