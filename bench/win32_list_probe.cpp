// The Windows archive list at 100 and at 32767 lines: the time to bring a line into view and
// paint the list, and to add a game at the top of the list and paint it. Smooth means the same
// time at every size. Runs under Wine or on Windows, shown on the screen:
//   win32_list_probe.exe
#include <windows.h>

#include <chrono>
#include <cstdio>

#include "bench_archive.h"
#include "win32/program_windows.h"

namespace varnholt {
namespace {

constexpr int kRounds = 300;

void Pump() {
  MSG message{};
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

template <typename Work>
double MicrosecondsEach(Work work) {
  const auto start = std::chrono::steady_clock::now();
  for (int round = 0; round < kRounds; ++round) work(round);
  const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / kRounds;
}

void Probe(int lines) {
  testing::TempFolder folder;
  bench::WriteGameFolder(folder.path(), lines);
  ProgramWindows windows(folder.path(), TimeSource{});
  windows.Start();
  windows.Form2.Show();
  Pump();
  const HWND list = windows.Form2.ListBox1->hwnd;
  const double view = MicrosecondsEach([&](int round) {
    ListView_EnsureVisible(list, (round * 7919) % lines, FALSE);
    ::UpdateWindow(list);
  });
  ListView_EnsureVisible(list, 0, FALSE);
  const double add = MicrosecondsEach([&](int round) {
    windows.Form2.Archive().Add("   0|1|Atr|0|" + std::to_string(round));
    ::UpdateWindow(list);
  });
  std::printf(
      "%5d lines: a line into view and painted %7.1f us, a game added and painted %7.1f us\n",
      lines, view, add);
}

}  // namespace
}  // namespace varnholt

int main() {
  for (const int lines : {100, varnholt::ArchiveList::kMaxCount - varnholt::kRounds}) {
    varnholt::Probe(lines);
  }
  return 0;
}
