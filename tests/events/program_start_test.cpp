// The start and run that every front end shares (ProgramMain), over a front end without windows:
// which folder a start works on, the starts that end before the toolkit runs or before any
// window, and the start at log-in across a switch of folders.
#include "events/program_start.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "event_fixtures.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;
using testing::HeadlessWindows;
using testing::TempFolder;
using testing::TestChooser;
using testing::TestMemory;

// A front end without windows that records what the start asks of it. The windows are
// HeadlessWindows, whose event loop runs `loop`.
class HeadlessHost : public ProgramHost {
 public:
  int ReportImmediateExit(const ImmediateExit& exit) override {
    reported = exit.code;
    return exit.code;
  }
  std::optional<HomeFolder> Home() override {
    asked_home = true;
    return home;
  }
  const GameFinding& StartToolkit() override {
    toolkit_started = true;
    return finding;
  }
  int EndSecondStart(const RunningCopy& copy) override {
    held.push_back(copy.folder);
    return 1;
  }
  std::unique_ptr<FolderWindows> OpenWindows(const ClaimedFolder& claimed,
                                             const TimeSource&) override {
    opened.push_back(claimed.folders.game);
    auto windows = std::make_unique<HeadlessWindows>(claimed.folders.files);
    windows->loop = [this, &shown = *windows] {
      shown_minimized.push_back(shown.shown_minimized.value());
      return loop ? loop(shown) : 0;
    };
    return windows;
  }

  std::optional<HomeFolder> home;
  TestMemory memory;
  TestChooser chooser;  // the only way to a folder here: no search finds one
  GameFinding finding{[] { return std::vector<SearchRoot>{}; }, {}, memory, chooser};
  std::function<int(HeadlessWindows&)> loop;

  std::optional<int> reported;
  bool asked_home = false;
  bool toolkit_started = false;
  std::vector<fs::path> held;
  std::vector<fs::path> opened;
  std::vector<bool> shown_minimized;
};

// Game folders "given", "home", "chosen", each with hs.dat, and "empty".
class ProgramStart : public ::testing::Test {
 protected:
  ProgramStart() {
    for (const char* name : {"given", "home", "chosen"}) {
      fs::create_directory(root / name);
      std::ofstream(root / name / "hs.dat", std::ios::binary) << testing::OneGameHsFile();
    }
    fs::create_directory(root / "empty");
  }

  int Run(const std::vector<std::string>& arguments) { return ProgramMain(host, arguments); }

  TempFolder root;
  HeadlessHost host;
};

TEST_F(ProgramStart, TakesTheFolderGivenElseTheHomeElseTheOneChosen) {
  struct Case {
    std::vector<std::string> arguments;
    HomeFolder home;
    std::string opened;
  };
  const std::string given = (root / "given").string();
  const std::vector<Case> cases = {
      {{given}, {root / "home"}, "given"},
      {{}, {root / "home", true}, "home"},
      {{}, {root / "empty", true}, "chosen"},  // the program's folder without the game
      {{}, {root / "empty"}, "empty"},         // the current folder, whatever it holds
      {{"--find-game"}, {root / "home"}, "chosen"},
  };
  for (const Case& start : cases) {
    SCOPED_TRACE(start.opened);
    HeadlessHost fresh;
    fresh.home = start.home;
    fresh.chooser.answer = root / "chosen";
    EXPECT_EQ(ProgramMain(fresh, start.arguments), 0);
    EXPECT_EQ(fresh.opened, std::vector<fs::path>{root / start.opened});
    EXPECT_EQ(fresh.shown_minimized, std::vector<bool>{false});
  }
}

// The help, a wrong command line and a start with no home folder end before the toolkit runs.
TEST_F(ProgramStart, EndsBeforeTheToolkitWithoutAFolderToWorkOn) {
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_EQ(host.reported, 0);
  EXPECT_NE(Run({"--no-such-option"}), 0);
  EXPECT_NE(host.reported, 0);
  EXPECT_EQ(Run({}), 1);  // no home folder
  EXPECT_TRUE(host.asked_home);
  EXPECT_FALSE(host.toolkit_started);
  EXPECT_TRUE(host.opened.empty());
}

// A cancelled choice and a folder that a running copy holds end before any window; the
// cancelled one writes nothing anywhere.
TEST_F(ProgramStart, EndsBeforeAnyWindowWhenNoFolderCanBeHad) {
  EXPECT_EQ(Run({"--find-game"}), 0);
  EXPECT_TRUE(host.toolkit_started);
  EXPECT_EQ(host.memory.folder, std::nullopt);
  EXPECT_EQ(root.Names(), (std::vector<std::string>{"chosen", "empty", "given", "home"}));
  EXPECT_TRUE(fs::is_empty(root / "empty"));

  const auto running = ClaimGameFolder(root / "given");
  EXPECT_EQ(Run({(root / "given").string()}), 1);
  EXPECT_EQ(host.held, std::vector<fs::path>{root / "given"});
  EXPECT_TRUE(host.opened.empty());
}

// A start at log-in shows its first folder's windows minimised; those of a folder switched to
// come up as any others.
TEST_F(ProgramStart, OnlyTheFirstFolderOfAStartAtLogInIsMinimised) {
  host.chooser.answer = root / "chosen";
  host.loop = [](HeadlessWindows& windows) {
    return windows.game_folder_click && windows.game_folder_click() ? 0 : 2;
  };
  EXPECT_EQ(Run({"--minimized", (root / "given").string()}), 2);
  EXPECT_EQ(host.opened, (std::vector<fs::path>{root / "given", root / "chosen"}));
  EXPECT_EQ(host.shown_minimized, (std::vector<bool>{true, false}));
  EXPECT_EQ(host.memory.folder, root / "chosen");
}

}  // namespace
}  // namespace varnholt
