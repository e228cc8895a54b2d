// Timings of the score archive's routines, of the read request, of the close sequence, of the
// mission report, the journal and the statistics page over archives of up to 32767 lines (the
// list's limit), on real files in a temporary folder, without any window toolkit.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench_archive.h"
#include "core/file_set.h"
#include "core/journal.h"
#include "core/mission_report.h"
#include "core/score_archive.h"
#include "core/stats_page.h"
#include "event_fixtures.h"
#include "runtime/text_file.h"

namespace varnholt {
namespace {

using bench::ArchiveLines;
using testing::CrLfLines;
using testing::ProgramEvents;
using testing::TempFolder;

constexpr int64_t kPageTime = 1900000000;  // March 2030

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

// The anchor of BM_LoadArchive: reading the same file (saved sorted) into one text, as the load
// does before it cuts the text into the list's lines.
void BM_ReadArchiveFile(benchmark::State& state) {
  TempFolder folder;
  std::vector<std::string> lines = ArchiveLines(Size(state));
  std::ranges::sort(lines, SortsBefore);
  folder.Write("Scorearc.txt", CrLfLines(lines));
  for (auto _ : state) {
    benchmark::DoNotOptimize(LoadTextFile(folder.path(), kArchiveName));
  }
  state.SetComplexityN(state.range(0));
}

// The first RefreshArchive of n lines, which deletes the one line in eight that repeats another
// but for letter case. A later one finds nothing to delete, and costs a check of a flag.
void BM_RefreshArchive(benchmark::State& state) {
  const ArchiveList original = Archive(Size(state));
  ScoreArchive archive(ArchiveLines(Size(state)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(RefreshArchive(archive));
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
// "hs.dat", started and read once, the journal read and completed.
struct StartedEvents : ProgramEvents {
  explicit StartedEvents(int lines) {
    bench::WriteGameFolder(folder.path(), lines);
    StartAndActivate();
    SettleJournal();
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

// A game folder with a journal of n rows, and an archive of games of the journal's end, as many
// as the archive holds, and 100 games more that the journal lacks; with a negative n, a full
// archive and no journal, as an old archive's first start finds it.
struct JournalFolder {
  explicit JournalFolder(int rows) : journal(bench::JournalOfRows(std::max(rows, 0))) {
    const int games = rows < 0 ? ArchiveList::kMaxCount - 100 : rows;
    const int first = std::max(0, games - ArchiveList::kMaxCount + 100);
    std::vector<std::string> lines = ArchiveLines(games + 100);
    archive.AddAll({lines.begin() + first, lines.end()});
    if (rows < 0) journal.clear();
    Reset();
  }
  // The journal as it was before any completion.
  void Reset() const {
    if (journal.empty()) {
      std::filesystem::remove(folder / "ScoreJournal.csv");
    } else {
      folder.Write("ScoreJournal.csv", journal);
    }
    std::filesystem::remove(folder / "ScoreJournalWaiting.csv");
  }

  TempFolder folder;
  std::string journal;
  ArchiveList archive;
};

// Reading a journal of n rows whole, in its steps.
void BM_LoadJournal(benchmark::State& state) {
  const JournalFolder files(Size(state));
  const ArchiveList none;
  for (auto _ : state) {
    ScoreJournal journal(files.folder.path());
    while (journal.Step(none)) {
    }
  }
  state.SetComplexityN(state.range(0));
}

// The journal's whole completion after the start: reading it, looking up each of the archive's
// games, and appending the rows of the 100 it lacks, synced to the disk.
void BM_CompleteJournal(benchmark::State& state) {
  const JournalFolder files(Size(state));
  for (auto _ : state) {
    ScoreJournal journal(files.folder.path());
    while (journal.Step(files.archive)) {
    }
    state.PauseTiming();
    files.Reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}

// The completion's number of steps and the one of them that takes longest, by its wall time
// summed over three completions, so that one slow moment of the machine does not choose it.
std::pair<int, int> LongestStep(const JournalFolder& files) {
  std::vector<std::chrono::steady_clock::duration> times;
  for (int completion = 0; completion < 3; ++completion) {
    ScoreJournal journal(files.folder.path());
    for (size_t step = 0, more = 1; more != 0; ++step) {
      const auto start = std::chrono::steady_clock::now();
      more = journal.Step(files.archive) ? 1 : 0;
      if (step == times.size()) times.emplace_back();
      times[step] += std::chrono::steady_clock::now() - start;
    }
    files.Reset();
  }
  return {static_cast<int>(times.size()),
          static_cast<int>(std::ranges::max_element(times) - times.begin())};
}

// The longest single step of the completion: what holds the windows at a time. The step that
// took longest in the first completions is the one timed in each later completion, the other steps
// untimed; the number of steps is a counter. At -1, the first start on a full archive that has no
// journal yet, which makes a row for each of its games.
void BM_LongestJournalStep(benchmark::State& state) {
  const JournalFolder files(Size(state));
  const auto [steps, longest] = LongestStep(files);
  for (auto _ : state) {
    state.PauseTiming();
    ScoreJournal journal(files.folder.path());
    for (int step = 0; step < steps; ++step) {
      if (step == longest) state.ResumeTiming();
      journal.Step(files.archive);
      if (step == longest) state.PauseTiming();
    }
    files.Reset();
    state.ResumeTiming();
  }
  state.counters["steps"] = steps;
}

// The statistics page of an archive of the journal's end and a journal of n rows, synced to the
// disk, the journal read whole: what the program did before the journal's reading gathered the
// page's figures, and does when the journal changed behind it.
void BM_WriteStatsPage(benchmark::State& state) {
  const JournalFolder files(Size(state));
  for (auto _ : state) WriteStatsPage(files.folder.path(), files.archive, kPageTime);
  state.SetComplexityN(state.range(0));
}

// The same page from the figures that the journal's steps gathered, as Statistics and the close
// write it: the check that the file is as the journal read it, and the page.
void BM_WriteStatsPageOfFigures(benchmark::State& state) {
  const JournalFolder files(Size(state));
  ScoreJournal journal(files.folder.path());
  while (journal.Step(ArchiveList())) {
  }
  for (auto _ : state) {
    WriteStatsPage(files.folder.path(), files.archive, kPageTime, journal.Figures());
  }
  state.SetComplexityN(state.range(0));
}

void JournalSizes(benchmark::internal::Benchmark* benchmark) {
  for (const int size : {1000, ArchiveList::kMaxCount, 200000}) benchmark->Arg(size);
  benchmark->Unit(benchmark::kMillisecond);
}

// The journal's sizes, and a million rows.
void PageSizes(benchmark::internal::Benchmark* benchmark) {
  JournalSizes(benchmark);
  benchmark->Arg(1000000);
}

void Sizes(benchmark::internal::Benchmark* benchmark) {
  for (const int size : {100, 8192, ArchiveList::kMaxCount}) benchmark->Arg(size);
  benchmark->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(BM_LoadArchive, sorted, false)->Apply(Sizes)->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_LoadArchive, shuffled, true)->Apply(Sizes)->Complexity(benchmark::oNLogN);
BENCHMARK(BM_ReadArchiveFile)->Apply(Sizes)->Complexity(benchmark::oN);
BENCHMARK(BM_RefreshArchive)->Apply(Sizes)->Complexity(benchmark::oN);
BENCHMARK(BM_SaveArchive)->Apply(Sizes)->UseRealTime()->Complexity(benchmark::oN);
BENCHMARK(BM_SaveArchiveOfAChangedFile)->Apply(Sizes)->UseRealTime()->Complexity(benchmark::oN);
BENCHMARK(BM_WriteMissionReport)->Apply(Sizes)->UseRealTime()->Complexity(benchmark::oN);
BENCHMARK(BM_SteadyReadRequest)->Apply(Sizes);
BENCHMARK(BM_ReadRequestOfFiveNewGames)->Apply(Sizes)->Iterations(20);
BENCHMARK(BM_CloseSequence)->Apply(Sizes)->UseRealTime();
BENCHMARK(BM_LoadJournal)->Apply(JournalSizes)->Complexity(benchmark::oN);
BENCHMARK(BM_CompleteJournal)->Apply(JournalSizes)->UseRealTime()->Complexity(benchmark::oN);
BENCHMARK(BM_LongestJournalStep)
    ->Arg(1000000)
    ->Arg(-1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_WriteStatsPage)->Apply(PageSizes)->UseRealTime()->Complexity(benchmark::oN);
BENCHMARK(BM_WriteStatsPageOfFigures)->Apply(PageSizes)->UseRealTime();

}  // namespace
}  // namespace varnholt
