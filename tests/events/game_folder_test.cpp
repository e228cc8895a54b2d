// Finding the game's folder: the search of made-up homes and drives, the choice of a start that
// is to find the game, and the switch to another folder from the menu.
#include "events/game_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "event_fixtures.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;
using testing::ProgramEvents;
using testing::TempFolder;
using testing::TestChooser;
using testing::TestMemory;
using Paths = std::vector<fs::path>;

// Time enough for any search here to see every folder.
constexpr auto kNoHurry = std::chrono::minutes(10);

// A made-up tree: files (a name ending in "/" is a folder) and symbolic links.
struct Tree {
  std::vector<std::string> files;
  std::vector<std::pair<std::string, std::string>> links = {};  // where, to what
};

void Make(const fs::path& root, const Tree& tree) {
  for (const std::string& file : tree.files) {
    const fs::path path = root / file;
    fs::create_directories(file.ends_with('/') ? path : path.parent_path());
    if (!file.ends_with('/')) std::ofstream(path) << "hs";
  }
  for (const auto& [where, target] : tree.links) {
    fs::create_directories((root / where).parent_path());
    fs::create_directory_symlink(target, root / where);
  }
}

Paths Under(const fs::path& root, const std::vector<std::string>& names) {
  Paths paths;
  for (const std::string& name : names) paths.push_back(root / name);
  return paths;
}

// Wine prefixes are Linux's.
#ifndef _WIN32
struct HomeCase {
  std::string name;
  Tree home;
  std::vector<std::string> found;
};

class FoundInHome : public ::testing::TestWithParam<HomeCase> {};

TEST_P(FoundInHome, AreTheFoldersWithHsDat) {
  const TempFolder home;
  Make(home.path(), GetParam().home);
  const auto roots = WinePrefixRoots(home.path(), home / ".local/share");
  EXPECT_EQ(FindGameFolders(roots, kNoHurry).folders, Under(home.path(), GetParam().found));
}

const std::string kWineGame = ".wine/drive_c/Westwood/Dune2000";
const std::string kSteamGame = ".local/share/Steam/steamapps/compatdata/2000/pfx/drive_c/Dune2000";

INSTANTIATE_TEST_SUITE_P(
    MadeUpHomes, FoundInHome,
    ::testing::Values(
        HomeCase{"Wine", {{kWineGame + "/hs.dat"}}, {kWineGame}},
        HomeCase{"AnyCaseThreeLevelsDown",
                 {{".local/share/wineprefixes/dune/drive_c/Program Files (x86)/Westwood/"
                   "Dune2000/HS.DAT"}},
                 {".local/share/wineprefixes/dune/drive_c/Program Files (x86)/Westwood/"
                  "Dune2000"}},
        HomeCase{"LutrisBottlesPlayOnLinux",
                 {{"Games/dune-2000/drive_c/Dune2000/hs.dat",
                   ".local/share/bottles/bottles/Games/drive_c/GOG Games/Dune 2000/Hs.Dat",
                   ".PlayOnLinux/wineprefix/D2k/drive_c/Westwood/Dune2000/hs.dat"}},
                 {".PlayOnLinux/wineprefix/D2k/drive_c/Westwood/Dune2000",
                  ".local/share/bottles/bottles/Games/drive_c/GOG Games/Dune 2000",
                  "Games/dune-2000/drive_c/Dune2000"}},
        HomeCase{"SteamReachedTwiceCountsOnce",
                 {{kSteamGame + "/hs.dat"}, {{".steam/steam", "../.local/share/Steam"}}},
                 {kSteamGame}},
        HomeCase{"TooDeep", {{".wine/drive_c/Games/Westwood/Dune 2000/Dune2000/hs.dat"}}, {}},
        HomeCase{"LinksOutOfThePrefixAreNotFollowed",
                 {{"Desktop/Dune2000/hs.dat"}, {{".wine/drive_c/Desktop", "../../Desktop"}}},
                 {}},
        HomeCase{"NoSystemFolderNoFolderNamedHsDat",
                 {{".wine/drive_c/windows/hs.dat", ".wine/drive_c/Games/hs.dat/"}},
                 {}},
        HomeCase{"NothingWhereNothingIs", {{"Documents/hs.dat"}}, {}}),
    [](const auto& test) { return test.param.name; });
#endif

// Drives as folders: the program's folder and C:\Westwood\Dune2000 as they are, the Program
// Files folders and the drives two levels down, and a game under Program Files whose hs.dat
// lies only in the VirtualStore.
TEST(FoundOnWindows, AreTheFoldersWithHsDatOrTheirCopies) {
  const TempFolder root;
  const fs::path c = root / "C";
  WindowsFolders folders{root / "Downloads", c, {c / "Program Files"}, {c, root / "D"}};
  folders.store = {c / "Users/me/AppData/Local/VirtualStore", {c / "Program Files"}};
  Make(root.path(), {{"Downloads/hs.dat", "C/Westwood/Dune2000/hs.dat", "D/Games/Dune2000/hs.dat",
                      "C/Windows/Dune2000/hs.dat", "C/Program Files/Westwood/Dune2000/",
                      "C/Program Files/Westwood/Dune2000/Big/Deeper/hs.dat"}});
  Make(folders.store.CopyOf(c / "Program Files"), {{"Westwood/Dune2000/hs.dat"}});
  EXPECT_EQ(FindGameFolders(WindowsRoots(folders), kNoHurry).folders,
            Under(root.path(), {"C/Program Files/Westwood/Dune2000", "C/Westwood/Dune2000",
                                "D/Games/Dune2000", "Downloads"}));
}

// On Linux alone: the search is the same code on Windows, where Wine makes 21,000 entries slowly.
#ifndef _WIN32
// A drive C: of 21 folders of 1,000 entries each (links to one file, which are quick to make),
// more than a search once looked at, and the game two folders down in a folder listed after them
// or before them: the game is found all the same.
TEST(FoundBehindManyEntries, IsTheGameTwoFoldersDown) {
  const TempFolder root;
  const fs::path drive_c = root / "drive_c";
  Make(drive_c, {{"zz/Dune2000/hs.dat", "file"}});
  for (int folder = 0; folder < 21; ++folder) {
    const fs::path wide = drive_c / ("f" + std::to_string(folder));
    fs::create_directory(wide);
    for (int entry = 0; entry < 1000; ++entry) {
      fs::create_hard_link(drive_c / "file", wide / std::to_string(entry));
    }
  }
  const FoundFolders found = FindGameFolders({{drive_c, kDriveCDepth}}, kNoHurry);
  EXPECT_EQ(found.folders, Paths{drive_c / "zz/Dune2000"});
  EXPECT_FALSE(found.stopped_early);
}

#endif

// A search out of time stops, and says so, as the chooser does: whether anything was found, and
// whether the search looked everywhere.
TEST(SearchOutOfTime, SaysItStoppedEarly) {
  const TempFolder root;
  Make(root.path(), {{"Westwood/Dune2000/hs.dat"}});
  const FoundFolders found = FindGameFolders({{root.path(), kInstallFolderDepth}}, {});
  EXPECT_EQ(found.folders, Paths{});
  EXPECT_TRUE(found.stopped_early);
  EXPECT_FALSE(FindGameFolders({}, {}).stopped_early);  // nowhere to look: nothing was left out

  const std::vector<std::string_view> headings = {
      FoundFoldersHeading({}), FoundFoldersHeading({{}, true}),
      FoundFoldersHeading({{root.path()}}), FoundFoldersHeading({{root.path()}, true})};
  for (size_t i = 0; i < headings.size(); ++i) {
    const bool stopped = i % 2 == 1;
    const bool found_any = i >= 2;
    EXPECT_EQ(headings[i].find("stopped") != std::string_view::npos, stopped) << headings[i];
    EXPECT_EQ(headings[i].starts_with("&Folders with hs.dat"), found_any) << headings[i];
    EXPECT_EQ(headings[i].find('&') == std::string_view::npos, !found_any) << headings[i];
  }
}

class Finding : public ::testing::Test {
 protected:
  // A Wine prefix in the made-up home with a game folder `name` holding hs.dat.
  fs::path Game(const std::string& name) {
    Make(home.path(), {{".wine/drive_c/" + name + "/hs.dat"}});
    return home / (".wine/drive_c/" + name);
  }

  TempFolder home;
  TestMemory memory;
  TestChooser chooser;
  GameFinding finding{[this] { return WinePrefixRoots(home.path(), home / "data"); },
                      {},
                      memory,
                      chooser,
                      kNoHurry};
};

TEST_F(Finding, TakesTheRememberedFolderWhileItHoldsHsDat) {
  Game("Dune2000");
  memory.folder = Game("Other");
  EXPECT_EQ(FindGameFolder(finding), home / ".wine/drive_c/Other");
  EXPECT_TRUE(chooser.shown.empty());

  fs::remove(home / ".wine/drive_c/Other/hs.dat");
  chooser.answer = home / ".wine/drive_c/Dune2000";
  EXPECT_EQ(FindGameFolder(finding), chooser.answer);  // the one found, without asking
  EXPECT_TRUE(chooser.shown.empty());
  EXPECT_EQ(memory.folder, chooser.answer);
}

// Installed into the game's folder, with another game elsewhere: that folder, unasked, unless
// the player chose another one, which the memory holds.
TEST_F(Finding, TakesTheProgramsOwnFolderWhenItHoldsHsDat) {
  Game("Elsewhere");
  finding.program_folder = Game("Westwood/Dune2000");
  EXPECT_EQ(FindGameFolder(finding), finding.program_folder);
  EXPECT_TRUE(chooser.shown.empty());
  EXPECT_EQ(memory.folder, finding.program_folder);

  memory.folder = home / ".wine/drive_c/Elsewhere";
  EXPECT_EQ(FindGameFolder(finding), memory.folder);

  memory.folder.reset();
  fs::remove(finding.program_folder / "hs.dat");
  EXPECT_EQ(FindGameFolder(finding), home / ".wine/drive_c/Elsewhere");  // found: the only game
}

TEST_F(Finding, AsksWhenNoneOrSeveralAreFound) {
  chooser.answer = home / "chosen";
  EXPECT_EQ(FindGameFolder(finding), home / "chosen");
  EXPECT_EQ(memory.folder, home / "chosen");

  const Paths found = {Game("A"), Game("B")};
  chooser.answer = found[1];
  EXPECT_EQ(FindGameFolder(finding), found[1]);
  EXPECT_EQ(chooser.shown, (std::vector<Paths>{{}, found}));
  EXPECT_EQ(memory.folder, found[1]);
}

// A search out of time gives the chooser what it found, and that it stopped early.
TEST_F(Finding, ChooserHearsThatTheSearchStoppedEarly) {
  const fs::path game = Game("Dune2000");
  finding.search_time = {};
  chooser.answer = game;
  EXPECT_EQ(FindGameFolder(finding), game);
  EXPECT_EQ(chooser.shown.size(), 1u);
  EXPECT_TRUE(chooser.shown_stopped_early);
}

TEST_F(Finding, ACancelledChoiceIsRememberedNowhere) {
  Game("A");
  Game("B");
  EXPECT_EQ(FindGameFolder(finding), std::nullopt);
  EXPECT_EQ(memory.folder, std::nullopt);
}

// The switch from the menu: the chosen folder's lock, the current folder's close sequence, then
// the new folder, which is remembered. A cancelled choice, the same folder, a folder that another
// copy holds or a failed close keep the current folder.
TEST_F(Finding, AnotherFolderClosesTheCurrentOne) {
  ProgramEvents program({{"hs.dat", testing::OneGameHsFile()}});
  program.StartAndActivate();
  const std::vector<std::string> files_before = program.folder.Names();
  const fs::path other = Game("Dune2000");
  const auto switched_to = [&]() -> std::optional<fs::path> {
    const auto claimed = ChooseAnotherGameFolder(finding, program.form1, program.folder.path());
    if (!claimed) return std::nullopt;
    EXPECT_EQ(claimed->lock.state(), FolderLock::State::kHeld);
    return claimed->folders.game;
  };

  EXPECT_EQ(switched_to(), std::nullopt);
  chooser.answer = program.folder.path() / ".";
  EXPECT_EQ(switched_to(), std::nullopt);
  EXPECT_EQ(chooser.shown, (std::vector<Paths>{{other}, {other}}));
  EXPECT_EQ(chooser.shown_current, program.folder.path());
  chooser.answer = other;
  {
    const FolderLock running_copy = FolderLock::Take(other);
    EXPECT_EQ(switched_to(), std::nullopt);
  }
  ASSERT_EQ(chooser.held.size(), 1u);
  EXPECT_EQ(chooser.held[0].folder, other);
  EXPECT_EQ(program.folder.Names(), files_before);

  program.folder.Write("ScoreArc.txt", "");
  fs::permissions(program.folder / "ScoreArc.txt", fs::perms(0444));
  EXPECT_EQ(switched_to(), std::nullopt);
  EXPECT_EQ(program.box.texts, std::vector<std::string>{"File access denied."});
  EXPECT_EQ(memory.folder, std::nullopt);

  fs::permissions(program.folder / "ScoreArc.txt", fs::perms(0644));
  EXPECT_EQ(switched_to(), other);
  EXPECT_EQ(memory.folder, other);
  EXPECT_NE(program.folder.Read("ScoreArc.txt").find(testing::kOneGameArchiveLine),
            std::string::npos);
  EXPECT_TRUE(program.folder.Exists("ScoreRanks.txt"));
}

TEST(GameFolder, IsOneWithHsDatOrTheProgramsFilesInItOrItsCopy) {
  const TempFolder root;
  const VirtualStore store{root / "store", {root / "Program Files"}};
  Make(root.path(), {{"game/HS.DAT", "kept/scorearc.txt", "none/", "Program Files/copied/"}});
  Make(store.CopyOf(root / "Program Files/copied"), {{"hs.dat"}});
  EXPECT_TRUE(IsGameFolder(root / "game", {}));
  EXPECT_TRUE(IsGameFolder(root / "kept", {}));
  EXPECT_TRUE(IsGameFolder(root / "Program Files/copied", store));
  EXPECT_FALSE(IsGameFolder(root / "Program Files/copied", {}));
  EXPECT_FALSE(IsGameFolder(root / "none", store));
}

}  // namespace
}  // namespace varnholt
