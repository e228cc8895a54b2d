// Which game folder the program works on when it is not given one: the folder it used last,
// else the one folder it finds, else the one the player chooses; and the switch to another
// folder that the menu's "Game folder..." item offers.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "events/folder_claim.h"
#include "events/game_search.h"
#include "events/main_window.h"

namespace varnholt {

// The game folder used last, kept for the user: in the settings on Linux, in the registry on
// Windows.
class GameFolderMemory {
 public:
  virtual std::optional<std::filesystem::path> Recall() const = 0;
  virtual void Remember(const std::filesystem::path& folder) = 0;

 protected:
  ~GameFolderMemory() = default;
};

// The dialog that asks for the folder that holds "hs.dat": it lists the folders found, lets the
// player browse for another one and warns of a chosen folder without "hs.dat".
class GameFolderChooser {
 public:
  // The folder chosen, or nothing when the player cancels. `current` is the folder the program
  // works on, empty at a start.
  virtual std::optional<std::filesystem::path> Choose(const FoundFolders& found,
                                                      const std::filesystem::path& current) = 0;
  // The folder chosen is another running copy's: brings its window to the front, or says why
  // this copy stays with its folder (kNotSwitchedAfter ends the box's text); or no lock can be
  // had there (RunningCopy::unguarded), which the box says.
  virtual void TellHeld(const RunningCopy& copy) = 0;

 protected:
  ~GameFolderChooser() = default;
};

// What finding the game needs of the computer and of the player.
struct GameFinding {
  std::function<std::vector<SearchRoot>()> places;  // where the game may lie, as things are now
  VirtualStore store;  // where Windows keeps the game's own copy of a folder
  GameFolderMemory& memory;
  GameFolderChooser& chooser;
  std::chrono::steady_clock::duration search_time = kSearchTime;  // how long a search goes on
  // The folder of the program's own file, where an installer puts it beside the game; empty
  // where the program lies apart from games, as on Linux.
  std::filesystem::path program_folder = {};
};

// The chooser's line above its list: whether folders were found, and whether the search stopped
// before it had looked everywhere. "&" marks the list's access key.
std::string_view FoundFoldersHeading(const FoundFolders& found);

// The end of the box that tells of a folder chosen that another running copy holds, after
// kAlreadyRunningBefore and the folder.
inline constexpr std::string_view kNotSwitchedAfter =
    "\n\nOnly one Varnholt keeps a folder's scores at a time, so this one stays with the folder it "
    "has. The one that runs goes on: find its window titled Varnholt.";

// The folder for a start that is to find the game: the remembered one while it holds "hs.dat";
// else the program's own folder when it holds "hs.dat"; else the only folder found; else the one
// the player chooses. The folder is remembered.
// Nothing, and nothing written anywhere, when the player cancels.
std::optional<std::filesystem::path> FindGameFolder(const GameFinding& finding);

// "Game folder...": the player chooses a folder; when it is another one than `current`, its lock
// is taken, the close sequence runs for `current`, and once it completes the new folder is
// remembered and given back with its lock: the program is to start afresh on it. Nothing when
// the player cancels or keeps the folder, when another running copy holds the folder chosen
// (the chooser tells of it), or when the close sequence fails (the program goes on with
// `current`).
std::optional<ClaimedFolder> ChooseAnotherGameFolder(const GameFinding& finding, MainWindow& form1,
                                                     const std::filesystem::path& current);

// "Game folder..." of the windows on one folder: true when the program is to leave the folder
// (ChooseAnotherGameFolder found another one), and the windows are to end their run.
using LeaveFolder = std::function<bool(MainWindow& form1, ErrorGuard& guard)>;

// The front end's run of its windows on a claimed folder: it builds them, lets their "Game
// folder..." call `leave`, runs them until the program ends or leaves the folder and gives the
// exit code.
using FolderRun = std::function<int(const ClaimedFolder& claimed, const LeaveFolder& leave)>;

// Runs the program on `claimed`, then on each folder it leaves for, each while its lock is held;
// gives the exit code once the program ends.
int RunGameFolders(ClaimedFolder claimed, const GameFinding& finding, const FolderRun& run);

// True when the folder holds "hs.dat", or one of the files the program keeps, in it or in its
// copy in the store: the folder of a program put beside the game.
bool IsGameFolder(const std::filesystem::path& folder, const VirtualStore& store);

}  // namespace varnholt
