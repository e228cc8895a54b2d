// Makes a number of read requests with the Qt windows, over an archive of a given size, for an
// instruction count under callgrind (bench/callgrind_read.sh): "read_probe LINES REQUESTS
// [new]" reads the same games again, or five new games each time with "new".
#include <QApplication>
#include <QTest>
#include <cstdlib>
#include <string_view>

#include "bench_archive.h"
#include "qt/program_windows.h"

// One read request and the events it posts; the function that callgrind counts.
__attribute__((noinline)) void ProbedReadRequest(varnholt::ProgramWindows& windows) {
  windows.Form1.ReadBut->click();
  QCoreApplication::processEvents();
}

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  if (argc < 3) return 2;
  const int lines = std::atoi(argv[1]);
  const int requests = std::atoi(argv[2]);
  const bool new_games = argc > 3 && std::string_view(argv[3]) == "new";
  varnholt::testing::TempFolder folder;
  varnholt::bench::WriteGameFolder(folder.path(), new_games ? lines - 5 * requests : lines);
  varnholt::ProgramWindows windows(folder.path(), varnholt::TimeSource{});
  windows.Start();
  windows.Show();
  if (!QTest::qWaitFor([&] { return windows.Form1.Memo1->Lines().size() == 21; })) return 1;
  // The first read's paint, and the journal's steps that follow it.
  if (!QTest::qWaitFor([&] { return windows.Form1.Events().JournalSettled(); }, 600000)) return 1;
  for (int i = 1; i <= requests; ++i) {
    if (new_games) folder.Write("hs.dat", varnholt::bench::HsFile(lines + 5 * i));
    ProbedReadRequest(windows);
  }
  return 0;
}
