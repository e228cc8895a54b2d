// The program's command line: "varnholt [--] [GAME_FOLDER]" or "varnholt --find-game", with
// --help and --version; "--" ends the options, for a folder whose name starts with "-".
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace varnholt {

inline constexpr std::string_view kFindGameOption = "--find-game";
inline constexpr std::string_view kMinimizedOption = "--minimized";
inline constexpr std::string_view kEndOfOptions = "--";

// How the program starts: on the game folder given; without one (on Linux in the current
// folder, on Windows in the program's own folder while it is the game's); or finding the game.
struct StartRequest {
  std::optional<std::filesystem::path> folder;  // absolute
  bool find_game = false;                       // a folder given is taken all the same
  // The main window starts minimised, as at log-in; the first read is done all the same.
  bool minimized = false;
};

// The program ends at once with `code`, having said `text`: the help or the version (code 0,
// for the standard output), or what went wrong, with the usage (for the error output).
struct ImmediateExit {
  int code;
  std::string text;
  std::string usage = {};  // after what went wrong
  // The same for a message box, where no terminal shows it (the Windows program started from
  // Explorer or a shortcut): what was wrong in the words of the system's own boxes, then the
  // ways to start the program, in short lines. Empty for the help and the version.
  std::string box = {};

  // As printed: the text, then the usage after a blank line.
  std::string Printed() const { return usage.empty() ? text : text + "\n\n" + usage; }
};

// Reads the arguments (without the program's name) before any window exists.
std::variant<StartRequest, ImmediateExit> ReadCommandLine(std::span<const std::string> arguments,
                                                          std::string_view version);

}  // namespace varnholt
