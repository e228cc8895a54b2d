// Varnholt keeps every game of Dune 2000's five-slot high-score table: it reads the game's
// "hs.dat" beside the game, keeps the best and worst score per rank and an archive of every
// game ever seen, and writes a statistics report per mission when it closes.
#include <QApplication>
#include <string>
#include <variant>
#include <vector>

#include "events/command_line.h"
#include "events/folder_claim.h"
#include "qt/end_requests.h"
#include "qt/program_windows.h"
#include "qt/second_start.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (const auto exit_code = varnholt::ReadCommandLine(arguments, VARNHOLT_VERSION)) {
    return *exit_code;
  }
  const auto claim = varnholt::ClaimGameFolder(".");  // before anything in the folder is touched
  QApplication application(argc, argv);
  if (const auto* running = std::get_if<varnholt::RunningCopy>(&claim)) {
    return varnholt::EndSecondStart(*running);
  }
  QApplication::setQuitOnLastWindowClosed(false);  // only the main window's close ends it
  const varnholt::TimeSource time{varnholt::SystemLocalTime, varnholt::UserTimeFormat()};
  varnholt::ProgramWindows windows(".", time);
  const varnholt::SecondStartListener listener(std::get<varnholt::FolderLock>(claim),
                                               windows.Form1);
  const varnholt::EndRequests end_requests(windows.Form1);
  windows.Start();
  windows.Show();
  return QApplication::exec();
}
