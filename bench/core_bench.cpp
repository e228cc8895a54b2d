// Timings of the score archive's routines, of the read request, of the close sequence, of the
// mission report, the journal and the statistics page over archives of up to 32767 lines (the
// list's limit), on real files in a temporary folder, without any window toolkit.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench_archive.h"
#include "core/journal.h"
#include "core/mission_report.h"
#include "core/score_archive.h"
#include "core/stats_page.h"
#include "event_fixtures.h"

namespace varnholt {
namespace {

using bench::ArchiveLines;
using testing::CrLfLines;
using testing::ProgramEvents;
using testing::TempFolder;

int Size(const benchmark::State& state) {
  return static_cast<int>(state.range(0));
}

ArchiveList Archive(int count) {
  ArchiveList archive;
  archive.AddAll(ArchiveLines(count));
  return archive;
}

// LoadArchive of a "Scorearc.txt" of n lines into an empty list; the file's lines stand either
// in list order or in the order the games were made.
void BM_LoadArchive(benchmark::State& state, bool shuffled) {
  TempFolder folder;
  std::vector<std::string> lines = ArchiveLines(Size(state));
  if (!shuffled) std::ranges::sort(lines, SortsBefore);
  folder.Write("Scorearc.txt", CrLfLines(lines));
  for (auto _ : state) {
    state.PauseTiming();
    auto archive = std::make_unique<ScoreArchive>();
    state.ResumeTiming();
    LoadArchive(folder.path(), *archive);
    state.PauseTiming();
    archive.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}

// RefreshArchive of n lines: the first, which deletes the one line in eight that repeats another
// but for letter case, and each later one, as the archive window's activations make them.
void BM_RefreshArchive(benchmark::State& state, bool first) {
  const ArchiveList original = Archive(Size(state));
  ScoreArchive archive(ArchiveLines(Size(state)));
  if (!first) RefreshArchive(archive);
  for (auto _ : state) {
    benchmark::DoNotOptimize(RefreshArchive(archive));
    if (!first) continue;
    state.PauseTiming();
    archive.lines = original;
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}

// SaveArchive of n lines; each save syncs the file and its folder to the disk.
void BM_SaveArchive(benchmark::State& state) {
  TempFolder folder;
  ScoreArchive archive(ArchiveLines(Size(state)));
  testing::RecordingTextBox memo;
  StandingNotes notes;
  for (auto _ : state) SaveArchive(folder.path(), archive, memo, notes);
  state.SetComplexityN(state.range(0));
}

// SaveArchive of n lines after another writer changed the file: five of its n lines are new to
// the list, which takes the file in before it saves.
void BM_SaveArchiveOfAChangedFile(benchmark::State& state) {
  TempFolder folder;
  const std::vector<std::string> lines = ArchiveLines(Size(state));
  const std::string file = CrLfLines(lines);
  const std::vector<std::string> held(lines.begin() + 5, lines.end());
  testing::RecordingTextBox memo;
  StandingNotes notes;
  for (auto _ : state) {
    state.PauseTiming();
    folder.WriteNow("ScoreArc.txt", file);
    auto archive = std::make_unique<ScoreArchive>(held);
    state.ResumeTiming();
    SaveArchive(folder.path(), *archive, memo, notes);
    state.PauseTiming();
    archive.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}

// WriteMissionReport over n lines; each report syncs the file and its folder to the disk.
void BM_WriteMissionReport(benchmark::State& state) {
  TempFolder folder;
  const ArchiveList archive = Archive(Size(state));
  for (auto _ : state) WriteMissionReport(folder.path(), archive);
  state.SetComplexityN(state.range(0));
}

// The program's events in a game folder whose archive of n lines holds the five games of its
// "hs.dat", started and read once.
struct StartedEvents : ProgramEvents {
  explicit StartedEvents(int lines) {
    bench::WriteGameFolder(folder.path(), lines);
    StartAndActivate();
  }
};

// A read request that finds nothing new: a timed read while no game ends.
void BM_SteadyReadRequest(benchmark::State& state) {
  StartedEvents program(Size(state));
  for (auto _ : state) program.form1.ReadButClick();
  state.SetComplexityN(state.range(0));
}

// A read request that finds five new games; the archive grows from n - 100 to n lines.
void BM_ReadRequestOfFiveNewGames(benchmark::State& state) {
  StartedEvents program(Size(state) - 100);
  int first = Size(state);
  for (auto _ : state) {
    state.PauseTiming();
    program.folder.Write("hs.dat", bench::HsFile(first += 5));
    state.ResumeTiming();
    program.form1.ReadButClick();
  }
  state.SetComplexityN(state.range(0));
}

// The close sequence: the rank table, the archive and the report, each synced to the disk.
void BM_CloseSequence(benchmark::State& state) {
  StartedEvents program(Size(state));
  for (auto _ : state) benchmark::DoNotOptimize(program.form1.FormCloseQuery());
  state.SetComplexityN(state.range(0));
}

// The first completion of the journal: a journal of n rows read, and each of the archive's n
// games looked up in it; nothing is missing, so nothing is written.
void BM_CompleteJournal(benchmark::State& state) {
  TempFolder folder;
  bench::WriteGameFolder(folder.path(), Size(state));
  const ArchiveList archive = Archive(Size(state));
  for (auto _ : state) {
    ScoreJournal journal(folder.path());
    journal.Complete(archive);
  }
  state.SetComplexityN(state.range(0));
}

// The statistics page of an archive of n lines and a journal of n rows, synced to the disk.
void BM_WriteStatsPage(benchmark::State& state) {
  TempFolder folder;
  bench::WriteGameFolder(folder.path(), Size(state));
  const ArchiveList archive = Archive(Size(state));
  for (auto _ : state) WriteStatsPage(folder.path(), archive);
  state.SetComplexityN(state.range(0));
}

void Sizes(benchmark::internal::Benchmark* benchmark) {
  for (const int size : {100, 8192, ArchiveList::kMaxCount}) benchmark->Arg(size);
  benchmark->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(BM_LoadArchive, sorted, false)->Apply(Sizes)->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_LoadArchive, shuffled, true)->Apply(Sizes)->Complexity(benchmark::oNLogN);
BENCHMARK_CAPTURE(BM_RefreshArchive, first, true)->Apply(Sizes)->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_RefreshArchive, later, false)->Apply(Sizes)->Complexity(benchmark::oN);
BENCHMARK(BM_SaveArchive)->Apply(Sizes)->UseRealTime()->Complexity(benchmark::oN);
BENCHMARK(BM_SaveArchiveOfAChangedFile)->Apply(Sizes)->UseRealTime()->Complexity(benchmark::oN);
BENCHMARK(BM_WriteMissionReport)->Apply(Sizes)->UseRealTime()->Complexity(benchmark::oN);
BENCHMARK(BM_SteadyReadRequest)->Apply(Sizes);
BENCHMARK(BM_ReadRequestOfFiveNewGames)->Apply(Sizes)->Iterations(20);
BENCHMARK(BM_CloseSequence)->Apply(Sizes)->UseRealTime();
BENCHMARK(BM_CompleteJournal)->Apply(Sizes)->Complexity(benchmark::oN);
BENCHMARK(BM_WriteStatsPage)->Apply(Sizes)->UseRealTime()->Complexity(benchmark::oN);

}  // namespace
}  // namespace varnholt
