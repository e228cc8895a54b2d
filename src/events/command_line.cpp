#include "events/command_line.h"

#include <system_error>

namespace varnholt {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
constexpr std::string_view kWhatItDoes =
    "Keeps the high scores of Dune 2000: reads hs.dat in GAME_FOLDER and keeps these files\n"
    "beside it: Scores.txt, ScoreArc.txt, ScoreRanks.txt, ScoreJournal.csv and\n"
    "ScoreStats.html. Without GAME_FOLDER it works in its own folder when that holds hs.dat\n"
    "or these files, and otherwise finds the game as --find-game does.\n";
constexpr std::string_view kWhereFound = "on this computer";
#else
constexpr std::string_view kWhatItDoes =
    "Keeps the high scores of Dune 2000: reads hs.dat in GAME_FOLDER (or in the current\n"
    "folder) and keeps these files beside it: Scores.txt, ScoreArc.txt, ScoreRanks.txt,\n"
    "ScoreJournal.csv and ScoreStats.html.\n";
constexpr std::string_view kWhereFound = "in the Wine prefixes";
#endif

std::string Usage() {
  return "Usage: varnholt [GAME_FOLDER]\n"
         "       varnholt --find-game\n" +
         std::string(kWhatItDoes) +
         "\n"
         "  --find-game  work in the game folder used last while it holds hs.dat; else in the\n"
         "               one game folder found " +
         std::string(kWhereFound) +
         ", or in the one chosen\n"
         "  --help       show this help and exit\n"
         "  --version    show the version and exit\n";
}

ImmediateExit Wrong(int code, const std::string& reason) {
  return {code, "varnholt: " + reason, Usage()};
}

}  // namespace

std::variant<StartRequest, ImmediateExit> ReadCommandLine(std::span<const std::string> arguments,
                                                          std::string_view version) {
  StartRequest start;
  std::optional<std::string> folder;
  for (const std::string& argument : arguments) {
    if (argument == "--help") return ImmediateExit{0, Usage()};
    if (argument == "--version") {
      return ImmediateExit{0, "varnholt " + std::string(version) + "\n"};
    }
    if (argument == kFindGameOption) {
      start.find_game = true;
    } else if (argument.starts_with("-")) {
      return Wrong(2, "unknown option " + argument);
    } else if (folder) {
      return Wrong(2, "one game folder only, not also " + argument);
    } else {
      folder = argument;
    }
  }
  if (!folder) return start;
  std::error_code error;
  const fs::path path = fs::absolute(fs::u8path(*folder), error);
  if (!error && !fs::is_directory(fs::status(path, error)) && !error) {
    error = std::make_error_code(std::errc::not_a_directory);
  }
  if (error) return Wrong(1, "cannot enter " + *folder + ": " + error.message());
  start.folder = path.lexically_normal();
  return start;
}

}  // namespace varnholt
