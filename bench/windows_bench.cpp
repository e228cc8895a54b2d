// Timings of the read request with the Qt windows: the main window shown, the archive window
// hidden as it is until "Scores" is clicked, and the events the request posts handled (layout
// and painting) before the next request. Runs off screen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>
#include <stdexcept>

#include "bench_archive.h"
#include "qt/program_windows.h"

namespace varnholt {
namespace {

int Size(const benchmark::State& state) {
  return static_cast<int>(state.range(0));
}

// The program's windows in a game folder whose archive of n lines holds the five games of its
// "hs.dat", started, shown and read once.
struct ShownProgram {
  explicit ShownProgram(int lines) {
    bench::WriteGameFolder(folder.path(), lines);
    windows.Start();
    windows.Show();
    if (!QTest::qWaitFor([this] { return windows.Form1.Memo1->Lines().size() == 21; })) {
      throw std::runtime_error("no first read");
    }
    // The first read's paint, and the journal's steps that follow it.
    if (!QTest::qWaitFor([this] { return windows.Form1.Events().JournalSettled(); }, 60000)) {
      throw std::runtime_error("the journal was not read");
    }
  }

  void ReadRequest() {
    windows.Form1.ReadBut->click();
    QCoreApplication::processEvents();
  }

  testing::TempFolder folder;
  ProgramWindows windows{folder.path(), TimeSource{}};
};

void BM_SteadyReadRequestWithWindows(benchmark::State& state) {
  ShownProgram program(Size(state));
  for (auto _ : state) program.ReadRequest();
}

// The archive grows from n - 100 to n lines.
void BM_ReadRequestOfFiveNewGamesWithWindows(benchmark::State& state) {
  ShownProgram program(Size(state) - 100);
  int first = Size(state);
  for (auto _ : state) {
    state.PauseTiming();
    program.folder.Write("hs.dat", bench::HsFile(first += 5));
    state.ResumeTiming();
    program.ReadRequest();
  }
}

// The archive window's activation: shown, refreshed, laid out and painted, hidden again.
void BM_ShowTheArchiveWindow(benchmark::State& state) {
  ShownProgram program(Size(state));
  for (auto _ : state) {
    program.windows.Form1.Scores->click();
    QCoreApplication::processEvents();
    state.PauseTiming();
    program.windows.Form2.hide();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}

void Sizes(benchmark::internal::Benchmark* benchmark) {
  for (const int size : {100, 8192, ArchiveList::kMaxCount}) benchmark->Arg(size);
  benchmark->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_SteadyReadRequestWithWindows)->Apply(Sizes);
BENCHMARK(BM_ReadRequestOfFiveNewGamesWithWindows)->Apply(Sizes)->Iterations(20);
BENCHMARK(BM_ShowTheArchiveWindow)->Apply(Sizes);

}  // namespace
}  // namespace varnholt

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
