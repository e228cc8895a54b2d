// Timings of the score archive's routines, of a read request and of the mission report over
// archives of 1024 to 32767 lines (the list's limit), each on real files in a temporary folder.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/mission_report.h"
#include "core/program_data.h"
#include "core/read_cycle.h"
#include "core/score_archive.h"
#include "fixtures.h"
#include "runtime/integer_text.h"

namespace varnholt {
namespace {

using testing::CrLfLines;
using testing::ImageBytes;
using testing::MakeImage;
using testing::RecordingTextBox;
using testing::SlotBytes;
using testing::TempFolder;

// A fixed mix of the bits of x, so that neighbouring games have unrelated scores and names.
uint32_t Scramble(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  return x ^ (x >> 16);
}

// Game `i` of the benchmarks' archives. Its name starts with four letters that spell i and goes
// on to 4 to 20 letters, so that every game is distinct; every eighth game repeats the game
// before it with the name in capitals, a line that differs only in letter case.
SlotBytes Game(int i) {
  if (i % 8 == 7) {
    SlotBytes game = Game(i - 1);
    std::ranges::transform(game.name, game.name.begin(), UpperAscii);
    return game;
  }
  const uint32_t mix = Scramble(static_cast<uint32_t>(i));
  SlotBytes game{.rank = static_cast<uint8_t>(mix % kRankCount),
                 .house = static_cast<uint8_t>((mix >> 4) % kHouseCount),
                 .level = static_cast<int8_t>(1 + (mix >> 8) % 9),
                 .score = static_cast<int16_t>((mix >> 12) % 2000)};
  for (int rest = i, letter = 0; letter < 4; ++letter, rest /= 26) {
    game.name += static_cast<char>((letter == 0 ? 'A' : 'a') + rest % 26);
  }
  for (uint32_t letter = 0; letter < (mix >> 24) % 17; ++letter) {
    game.name += static_cast<char>('a' + Scramble(mix + letter) % 26);
  }
  return game;
}

// The archive lines of games 0 to count - 1, in that order, which scrambles their scores.
std::vector<std::string> ArchiveLines(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) {
    const SlotBytes game = Game(i);
    lines.push_back(BuildArchiveLine({game.rank, game.house, game.level, game.score, game.name}));
  }
  return lines;
}

ArchiveList Archive(int count) {
  ArchiveList archive;
  archive.AddAll(ArchiveLines(count));
  return archive;
}

int Size(const benchmark::State& state) {
  return static_cast<int>(state.range(0));
}

// Runs `operation` once per iteration on a fresh copy of `original`; freeing the used copy and
// making the next one are left out of the timing.
template <typename Operation>
void TimeOnCopies(benchmark::State& state, const ArchiveList& original, Operation operation) {
  ArchiveList archive = original;
  for (auto _ : state) {
    operation(archive);
    state.PauseTiming();
    archive = original;
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}

// LoadArchive of a "Scorearc.txt" of n lines into an empty list; the file's lines stand either
// in list order or in the order the games were made.
void BM_LoadArchive(benchmark::State& state, bool shuffled) {
  TempFolder folder;
  std::vector<std::string> lines = ArchiveLines(Size(state));
  if (!shuffled) std::ranges::sort(lines, SortsBefore);
  folder.Write("Scorearc.txt", CrLfLines(lines));
  TimeOnCopies(state, ArchiveList(),
               [&](ArchiveList& archive) { LoadArchive(folder.path(), archive); });
}

// Five adds and the RemoveDuplicateLines after them, as a read request makes them while the game's
// table is unchanged: the five lines are in the list of n - 5 lines already, so the adds fill it
// to n lines and the removal brings it back.
void BM_AddFiveAndRemoveDuplicates(benchmark::State& state) {
  ArchiveList archive = Archive(Size(state) - kSlotCount);
  const std::vector<std::string> added = ArchiveLines(kSlotCount);
  for (auto _ : state) {
    for (const std::string& line : added) archive.Add(line);
    RemoveDuplicateLines(archive);
  }
  state.SetComplexityN(state.range(0));
}

// RefreshArchive of n lines, one in eight of which it deletes as a case duplicate.
void BM_RefreshArchive(benchmark::State& state) {
  TimeOnCopies(state, Archive(Size(state)),
               [](ArchiveList& archive) { benchmark::DoNotOptimize(RefreshArchive(archive)); });
}

// SaveArchive of n lines; each save syncs the file and its folder to the disk.
void BM_SaveArchive(benchmark::State& state) {
  TempFolder folder;
  const ArchiveList archive = Archive(Size(state));
  for (auto _ : state) SaveArchive(folder.path(), archive);
  state.SetComplexityN(state.range(0));
}

// One read request on an "hs.dat" whose five games the archive of n - 5 lines holds already and
// the rank table has taken in, so that the request adds five lines, removes them again and
// saves nothing: a timed read while no game ends.
void BM_ReadButClick(benchmark::State& state) {
  TempFolder folder;
  std::vector<SlotBytes> slots;
  for (int k = 0; k < kSlotCount; ++k) slots.push_back(Game(k));
  folder.Write("hs.dat", ImageBytes(MakeImage(slots)));
  const TimeSource time;
  ProgramData data = StartingProgramData(time);
  RecordingTextBox memo;
  ArchiveList archive = Archive(Size(state) - kSlotCount);
  const ReadContext context{folder.path(), data, memo, archive, time};
  ReadButClick(context, 0);
  for (auto _ : state) ReadButClick(context, 0);
  state.SetComplexityN(state.range(0));
}

// WriteMissionReport over n lines; each report syncs the file and its folder to the disk.
void BM_WriteMissionReport(benchmark::State& state) {
  TempFolder folder;
  const ArchiveList archive = Archive(Size(state));
  for (auto _ : state) WriteMissionReport(folder.path(), archive);
  state.SetComplexityN(state.range(0));
}

void Sizes(benchmark::internal::Benchmark* benchmark) {
  for (const int size : {1024, 8192, ArchiveList::kMaxCount}) benchmark->Arg(size);
  benchmark->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(BM_LoadArchive, sorted, false)->Apply(Sizes)->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_LoadArchive, shuffled, true)->Apply(Sizes)->Complexity(benchmark::oNLogN);
BENCHMARK(BM_AddFiveAndRemoveDuplicates)->Apply(Sizes)->Complexity(benchmark::oN);
BENCHMARK(BM_RefreshArchive)->Apply(Sizes)->Complexity(benchmark::oN);
BENCHMARK(BM_SaveArchive)->Apply(Sizes)->UseRealTime()->Complexity(benchmark::oN);
BENCHMARK(BM_ReadButClick)->Apply(Sizes)->Complexity(benchmark::oN);
BENCHMARK(BM_WriteMissionReport)->Apply(Sizes)->UseRealTime()->Complexity(benchmark::oN);

}  // namespace
}  // namespace varnholt
