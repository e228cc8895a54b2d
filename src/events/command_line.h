// The program's command line: "varnholt [GAME_FOLDER]", with --help and --version.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace varnholt {

// Handles the arguments (without the program's name) before any window exists: enters the game
// folder when one is given. Gives the exit code when the program is to end at once, having
// printed its help, its version or what went wrong.
std::optional<int> ReadCommandLine(std::span<const std::string> arguments,
                                   std::string_view version);

}  // namespace varnholt
