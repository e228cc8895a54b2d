/*
 * Turns the arguments into a request to start or an immediate exit, and leaves all printing and
 * boxes to the caller. ReadCommandLine goes from left to right and returns at the first argument
 * that is wrong or asks for the help or the version, so later ones are not looked at. The folder
 * is checked on disk only after all arguments have passed. Exit code 2 stands for wrong arguments,
 * 1 for a folder that cannot be entered.
 */
#include "events/command_line.h"

#include <system_error>

namespace varnholt {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
constexpr std::string_view kWhatItDoes =
    "Keeps the high scores of Dune 2000: reads hs.dat in GAME_FOLDER and keeps these files\n"
    "beside it: scores.txt (read as Scores.txt too), ScoreArc.txt, ScoreRanks.txt,\n"
    "ScoreJournal.csv and ScoreStats.html. Without GAME_FOLDER it works in its own folder\n"
    "when that holds hs.dat or these files, and otherwise finds the game as --find-game does.\n";
// Completes the phrase "one game folder found" in Usage, so each platform's wording must read on
// from there.
constexpr std::string_view kWhereFound = "on this computer";
#else
constexpr std::string_view kWhatItDoes =
    "Keeps the high scores of Dune 2000: reads hs.dat in GAME_FOLDER (or in the current\n"
    "folder) and keeps these files beside it: scores.txt (read as Scores.txt too),\n"
    "ScoreArc.txt, ScoreRanks.txt, ScoreJournal.csv and ScoreStats.html.\n";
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
         "  --minimized  start with the window minimised, as at log-in\n"
         "  --help       show this help and exit\n"
         "  --version    show the version and exit\n"
         "  --           the end of the options: a GAME_FOLDER named -x follows\n";
}

// The ways to start the program, for a box.
constexpr std::string_view kWaysToStart =
#ifdef _WIN32
    "\n\nStart Varnholt in one of these ways:\n"
    "\u2022 from the Start menu: it finds the game by itself;\n"
    "\u2022 with the folder that holds hs.dat, as in\n"
    "   varnholt.exe \"C:\\Westwood\\Dune2000\"\n"
    "\u2022 from the game's folder, with varnholt.exe beside hs.dat.";
#else
    "\n\nStart Varnholt in one of these ways:\n"
    "\u2022 from the menu of games: it finds the game by itself;\n"
    "\u2022 with the folder that holds hs.dat, as in\n"
    "   varnholt ~/.wine/drive_c/Westwood/Dune2000\n"
    "\u2022 in the game's folder, with no argument.";
#endif

// `reason` for a terminal, `said` for a box.
ImmediateExit Wrong(int code, const std::string& reason, const std::string& said) {
  // The usage goes only with the terminal's text; the box gets the shorter ways to start, whose
  // leading line breaks set them off from `said`.
  return {code, "varnholt: " + reason, Usage(), said + std::string(kWaysToStart)};
}

// A game folder that cannot be entered: the `type` found there, and the system's `error` where
// it had one. Gives the terminal's reason and the box's.
ImmediateExit NoFolder(const std::string& folder, fs::file_type type, std::error_code error) {
  const bool missing = type == fs::file_type::not_found;
  // A missing folder is tested before the error, because the system may report an error for it as
  // well.
  const std::string why = missing ? "No folder of that name exists."
                          : error ? "Varnholt is not allowed to open it."
                                  : "It is a file, not a folder.";
  // A plain file brings no system error, and the message below would then speak of success. The
  // replacement comes after `why` is chosen, since that choice depends on the error still being
  // unset.
  if (!error) error = std::make_error_code(std::errc::not_a_directory);
  return Wrong(1, "cannot enter " + folder + ": " + error.message(),
               "Varnholt cannot open the game folder\n" + folder + "\n" + why);
}

}  // namespace

std::variant<StartRequest, ImmediateExit> ReadCommandLine(std::span<const std::string> arguments,
                                                          std::string_view version) {
  StartRequest start;
  std::optional<std::string> folder;
  bool options = true;  // until "--": every argument after it is a folder, "-x" too
  for (const std::string& argument : arguments) {
    // Each option is tested together with `options`, so after the first "--" even "--help" or
    // another "--" is taken as a folder's name.
    if (options && argument == kEndOfOptions) {
      options = false;
    } else if (options && argument == "--help") {
      return ImmediateExit{0, Usage()};
    } else if (options && argument == "--version") {
      return ImmediateExit{0, "varnholt " + std::string(version) + "\n"};
    } else if (options && argument == kFindGameOption) {
      start.find_game = true;
    } else if (options && argument == kMinimizedOption) {
      start.minimized = true;
    } else if (options && argument.starts_with("-")) {
      return Wrong(
          2, "unknown option " + argument,
          "Varnholt does not know the option\n" + argument + "\nthat it was started with.");
    } else if (folder) {
      // Two folders are refused even when they are the same, as the names are not compared.
      return Wrong(2, "one game folder only, not also " + argument,
                   "Varnholt works on one game folder at a time, and was given two:\n" + *folder +
                       "\n" + argument);
    } else {
      folder = argument;
    }
  }
  // No folder is a valid start: the caller gets the flags read so far and an empty `folder`.
  if (!folder) return start;
  std::error_code error;
  const fs::path path = fs::absolute(fs::u8path(*folder), error);
  // The status is asked only when the absolute path was found, so that its call cannot overwrite
  // the earlier error. It follows links, so a link to a folder is accepted.
  const fs::file_type type = error ? fs::file_type::none : fs::status(path, error).type();
  if (error || type != fs::file_type::directory) return NoFolder(*folder, type, error);
  // Normalised by its text alone, after the check: "/games/old/../dune" becomes "/games/dune".
  start.folder = path.lexically_normal();
  return start;
}

}  // namespace varnholt
