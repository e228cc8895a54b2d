// The program started from the desktop's menu, as its desktop entry says: in an empty home
// folder with a Wine prefix that holds the game, it finds the game, reads its "hs.dat" and keeps
// its files and its lock beside it; the only other file it leaves is its settings file, which
// names the game folder.
#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "event_fixtures.h"
#include "folder_watch.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::TempFolder;

constexpr auto kLongestStart = 20s;
constexpr auto kLongestClose = 20s;

// The command of the desktop entry's Exec line, with the program built here and without the
// field codes (%f and the like), which stand for no file when the menu starts it.
std::vector<std::string> DesktopEntryCommand() {
  std::ifstream entry(VARNHOLT_DESKTOP_ENTRY);
  std::string line;
  while (std::getline(entry, line) && !line.starts_with("Exec=")) {
  }
  std::istringstream words(line.substr(line.find('=') + 1));
  std::vector<std::string> command;
  for (std::string word; words >> word;) {
    if (!word.starts_with('%')) command.push_back(command.empty() ? VARNHOLT_PROGRAM : word);
  }
  return command;
}

// The files under a folder, relative to it, sorted.
std::vector<std::string> FilesUnder(const fs::path& folder) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_directory()) files.push_back(entry.path().lexically_relative(folder).string());
  }
  std::ranges::sort(files);
  return files;
}

TEST(LauncherStart, FindsTheGameInAWinePrefixAndWritesNothingElseIntoTheHome) {
  const TempFolder home;
  const std::string game = ".wine/drive_c/Westwood/Dune2000";
  fs::create_directories(home / game);
  home.Write(game + "/hs.dat", testing::OneGameHsFile());
  const testing::FolderWatch closed(home / game, IN_CLOSE_WRITE);

  ChildProcess program(
      DesktopEntryCommand(),
      {"HOME=" + home.path().string(), "XDG_CONFIG_HOME=" + (home / ".config").string(),
       "XDG_DATA_HOME=" + (home / ".local/share").string(), "QT_QPA_PLATFORM=offscreen"},
      home.path());
  ASSERT_TRUE(program.started());
  ASSERT_TRUE(closed.WaitFor("hs.dat", kLongestStart)) << "no read of the game's hs.dat";
  program.Signal(SIGTERM);
  const auto status = program.Wait(kLongestClose);
  ASSERT_TRUE(status) << "still running";
  EXPECT_TRUE(testing::ExitedCleanly(*status)) << "wait status " << *status;

  EXPECT_NE(home.Read(game + "/ScoreArc.txt").find(testing::kOneGameArchiveLine),
            std::string::npos);
  const std::string settings = ".config/Varnholt/Varnholt.conf";
  std::vector<std::string> expected = {settings};
  for (const char* name : {".varnholt.lock", "ScoreArc.txt", "ScoreJournal.csv", "ScoreRanks.txt",
                           "ScoreStats.html", "hs.dat", "scores.txt"}) {
    expected.push_back(game + "/" + name);
  }
  std::ranges::sort(expected);
  EXPECT_EQ(FilesUnder(home.path()), expected);
  EXPECT_NE(home.Read(settings).find("GameFolder=" + (home / game).string()), std::string::npos);
}

}  // namespace
}  // namespace varnholt
