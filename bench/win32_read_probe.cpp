// The read request with the Windows windows, timed against its anchor in the same run: each
// round times the case and its anchor one after the other, and the medians are compared.
//   long names: a read of five games with 20-letter names, whose lines are wider than the text
//     box, against a read of names of four letters, whose lines fit;
//   archive shown: a read of five new games into an archive of 32767 lines with the archive
//     window shown beside the active main window, against the same with it hidden.
// A read is the "Read" button's click and the messages it leaves, painting included. Runs under
// Wine or on Windows, shown on the screen:
//   win32_read_probe.exe
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "bench_archive.h"
#include "win32/program_windows.h"

namespace varnholt {
namespace {

constexpr int kRounds = 25;

void Pump() {
  MSG message{};
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

// Hands over messages until `done` holds, or throws after a minute.
template <typename Done>
void PumpUntil(Done done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) throw std::runtime_error("no read");
    Pump();
    ::Sleep(1);
  }
}

// The program's windows in a game folder of `lines` archive lines, shown, read once and with
// the journal's completion done.
struct ShownProgram {
  explicit ShownProgram(int lines) {
    bench::WriteGameFolder(folder.path(), lines);
    windows.Start();
    windows.Show();
    PumpUntil([this] { return windows.Form1.Events().JournalSettled(); });
  }

  // Milliseconds of a read of `hs_file`: its click and the messages it leaves.
  double TimedRead(const std::string& hs_file) {
    folder.WriteNow("hs.dat", hs_file);
    Pump();
    const auto start = std::chrono::steady_clock::now();
    ::SendMessageW(windows.Form1.ReadBut.hwnd, BM_CLICK, 0, 0);
    Pump();
    const std::chrono::duration<double, std::milli> spent =
        std::chrono::steady_clock::now() - start;
    return spent.count();
  }

  testing::TempFolder folder;
  ProgramWindows windows{folder.path(), TimeSource{}};
};

// An "hs.dat" of games first to first + 4 whose names all have `letters` letters.
std::string HsFileOfNames(int first, size_t letters) {
  std::vector<testing::SlotBytes> slots;
  for (int k = 0; k < 5; ++k) {
    testing::SlotBytes game = bench::Game(first + k);
    game.name.resize(letters, 'w');
    slots.push_back(game);
  }
  return testing::ImageBytes(testing::MakeImage(slots));
}

double Median(std::vector<double> values) {
  std::ranges::sort(values);
  return values[values.size() / 2];
}

void Report(const char* name, const std::vector<double>& times, const char* anchor_name,
            const std::vector<double>& anchors) {
  const double time = Median(times);
  const double anchor = Median(anchors);
  std::printf("%-14s %8.2f ms, %-14s %8.2f ms, ratio %.2f (medians of %d pairs)\n", name, time,
              anchor_name, anchor, time / anchor, kRounds);
  std::fflush(stdout);
}

void ProbeLongNames() {
  ShownProgram program(100);
  const std::string long_names = HsFileOfNames(1000, 20);
  const std::string short_names = HsFileOfNames(2000, 4);
  std::vector<double> times;
  std::vector<double> anchors;
  for (int round = -1; round < kRounds; ++round) {  // the first round adds the games
    const double time = program.TimedRead(long_names);
    const double anchor = program.TimedRead(short_names);
    if (round < 0) continue;
    times.push_back(time);
    anchors.push_back(anchor);
  }
  Report("long names", times, "lines that fit", anchors);
}

void ProbeArchiveShown() {
  ShownProgram program(ArchiveList::kMaxCount - 10 * kRounds - 100);
  int first = ArchiveList::kMaxCount;
  std::vector<double> times;
  std::vector<double> anchors;
  for (int round = 0; round < kRounds; ++round) {
    // Shown beside the main window, which stays active: the click activates nothing.
    program.windows.Form2.Show();
    ::SetForegroundWindow(program.windows.Form1.hwnd());
    times.push_back(program.TimedRead(bench::HsFile(first += 5)));
    ::ShowWindow(program.windows.Form2.hwnd(), SW_HIDE);
    anchors.push_back(program.TimedRead(bench::HsFile(first += 5)));
  }
  Report("archive shown", times, "hidden", anchors);
}

}  // namespace
}  // namespace varnholt

int main() {
  varnholt::ProbeLongNames();
  varnholt::ProbeArchiveShown();
  return 0;
}
