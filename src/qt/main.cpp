// Varnholt keeps every game of Dune 2000's five-slot high-score table: it reads the game's
// "hs.dat" beside the game, keeps the best and worst score per rank and an archive of every
// game ever seen, and writes a statistics report per mission when it closes.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "events/command_line.h"
#include "qt/game_folder_dialog.h"
#include "qt/immediate_exit.h"
#include "qt/program_identity.h"
#include "qt/program_run.h"
#include "qt/second_start.h"
#include "qt/settings_memory.h"
#include "version.h"

namespace {

namespace fs = std::filesystem;

fs::path EnvironmentFolder(const char* name, const fs::path& otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr && *value == '/' ? fs::path(value) : otherwise;
}

// The Wine prefixes of the user, where Windows games are installed.
std::vector<varnholt::SearchRoot> WinePrefixes() {
  const fs::path home = QFile::encodeName(QDir::homePath()).toStdString();
  return varnholt::WinePrefixRoots(home,
                                   EnvironmentFolder("XDG_DATA_HOME", home / ".local" / "share"));
}

fs::path CurrentFolder() {
  std::error_code error;
  fs::path folder = fs::current_path(error);
  return error ? fs::path(".") : folder;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const auto command_line = varnholt::ReadCommandLine(arguments, VARNHOLT_VERSION_TEXT);
  if (const auto* exit = std::get_if<varnholt::ImmediateExit>(&command_line)) {
    return varnholt::ReportImmediateExit(*exit, argc, argv);
  }
  const auto& start = std::get<varnholt::StartRequest>(command_line);
  QApplication application(argc, argv);
  varnholt::NameTheProgram();
  QApplication::setQuitOnLastWindowClosed(false);  // only the main window's close ends it
  varnholt::SettingsMemory memory;
  varnholt::DialogGameFolderChooser chooser;
  const varnholt::GameFinding finding{WinePrefixes, {}, memory, chooser};
  const std::optional<fs::path> folder =
      start.folder ? start.folder
                   : (start.find_game ? varnholt::FindGameFolder(finding) : CurrentFolder());
  if (!folder) return 0;  // the player cancelled: nothing is written anywhere
  auto claim = varnholt::ClaimFolders(*folder, finding.store);  // before the folder is touched
  if (const auto* running = std::get_if<varnholt::RunningCopy>(&claim)) {
    return varnholt::EndSecondStart(*running);
  }
  const varnholt::TimeSource time{varnholt::SystemLocalTime, varnholt::UserTimeFormat()};
  return varnholt::RunProgram(std::move(std::get<varnholt::ClaimedFolder>(claim)), time, finding,
                              start.minimized);
}
