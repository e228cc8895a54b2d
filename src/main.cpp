// Varnholt keeps every game of Dune 2000's five-slot high-score table: it reads the game's
// "hs.dat" beside the game, keeps the best and worst score per rank and an archive of every
// game ever seen, and writes a statistics report per mission when it closes.
#include <unistd.h>

#include <QApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "windows/program_windows.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: varnholt [GAME_FOLDER]\n"
    "Keeps the high scores of Dune 2000: reads hs.dat in GAME_FOLDER (or in the current\n"
    "folder) and keeps Scores.txt, ScoreArc.txt and ScoreRanks.txt beside it.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

// Handles the command line before any window exists; gives the exit code when the program is
// to end at once.
std::optional<int> ReadCommandLine(int argc, char** argv) {
  std::optional<std::string_view> folder;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help") {
      std::fputs(kUsage.data(), stdout);
      return 0;
    }
    if (argument == "--version") {
      std::puts("varnholt " VARNHOLT_VERSION);
      return 0;
    }
    if (argument.starts_with("-") || folder) {
      std::fputs(kUsage.data(), stderr);
      return 2;
    }
    folder = argument;
  }
  if (folder && ::chdir(std::string(*folder).c_str()) != 0) {
    std::fprintf(stderr, "varnholt: cannot enter %s: %s\n", std::string(*folder).c_str(),
                 std::strerror(errno));
    return 1;
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto exit_code = ReadCommandLine(argc, argv)) return *exit_code;
  QApplication application(argc, argv);
  const varnholt::TimeSource time{varnholt::SystemLocalTime,
                                  varnholt::TimeFormat::FromUserLocale()};
  varnholt::ProgramWindows windows(".", time);
  windows.Show();
  return QApplication::exec();
}
