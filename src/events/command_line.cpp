#include "events/command_line.h"

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace varnholt {
namespace {

constexpr std::string_view kUsage =
    "Usage: varnholt [GAME_FOLDER]\n"
    "Keeps the high scores of Dune 2000: reads hs.dat in GAME_FOLDER (or in the current\n"
    "folder) and keeps Scores.txt, ScoreArc.txt and ScoreRanks.txt beside it.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

}  // namespace

std::optional<int> ReadCommandLine(std::span<const std::string> arguments,
                                   std::string_view version) {
  std::optional<std::string> folder;
  for (const std::string& argument : arguments) {
    if (argument == "--help") {
      std::fputs(kUsage.data(), stdout);
      return 0;
    }
    if (argument == "--version") {
      std::printf("varnholt %.*s\n", static_cast<int>(version.size()), version.data());
      return 0;
    }
    if (argument.starts_with("-") || folder) {
      std::fputs(kUsage.data(), stderr);
      return 2;
    }
    folder = argument;
  }
  std::error_code error;
  if (folder) std::filesystem::current_path(std::filesystem::u8path(*folder), error);
  if (error) {
    std::fprintf(stderr, "varnholt: cannot enter %s: %s\n", folder->c_str(),
                 error.message().c_str());
    return 1;
  }
  return std::nullopt;
}

}  // namespace varnholt
