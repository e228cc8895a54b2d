// The close of the Qt program over a large journal, as a whole process, for its peak memory
// against the running program's (bench/close.sh runs it under /usr/bin/time):
//   close_probe folder FOLDER ROWS   writes a game folder whose journal holds ROWS rows;
//   close_probe running FOLDER       starts the program off screen and ends once the journal's
//                                    steps have read and completed it, as a program that runs;
//   close_probe close FOLDER         the same, then closes the main window: the close sequence,
//                                    the statistics page among its files;
//   close_probe whole FOLDER         the same as running, then writes the statistics page from
//                                    the journal read whole, as the close did before the journal
//                                    gathered the page's figures.
// Each prints the wall time of what it does after the journal's steps.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string_view>

#include "bench_archive.h"
#include "core/stats_figures.h"
#include "core/stats_page.h"
#include "qt/program_windows.h"

namespace {

constexpr int kPollMs = 50;

// Runs `then` once the journal's work is done, timed, and ends the process.
int OnceSettled(const char* folder, const std::function<void(varnholt::ProgramWindows&)>& then) {
  QApplication::setQuitOnLastWindowClosed(false);
  varnholt::ProgramWindows windows(std::filesystem::path(folder),
                                   {varnholt::SystemLocalTime, varnholt::UserTimeFormat()});
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!windows.Form1.Events().JournalSettled()) return;
    poll.stop();
    QElapsedTimer timer;
    timer.start();
    then(windows);
    std::fprintf(stderr, "%lld ms\n", static_cast<long long>(timer.elapsed()));
    std::_Exit(0);
  });
  poll.start(kPollMs);
  windows.Start();
  windows.Show();
  return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "folder" && argc == 4) {
    varnholt::bench::WriteJournalFolder(argv[2], std::atoi(argv[3]));
    return 0;
  }
  if (argc != 3) return 2;
  QApplication application(argc, argv);
  const char* folder = argv[2];
  if (mode == "running") return OnceSettled(folder, [](varnholt::ProgramWindows&) {});
  if (mode == "close") {
    return OnceSettled(folder, [](varnholt::ProgramWindows& windows) { windows.Form1.close(); });
  }
  if (mode == "whole") {
    return OnceSettled(folder, [folder](varnholt::ProgramWindows& windows) {
      varnholt::WriteStatsPage(folder, windows.Form2.Archive(),
                               varnholt::UtcSecondsOfIso("2030-01-01T00:00:00Z").value());
    });
  }
  return 2;
}
