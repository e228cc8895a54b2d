// Finding the folders on this computer that hold the game's "hs.dat": the places where the game
// is installed are searched a few levels deep for a bounded time, where games are installed
// first, and a search never passes a link out of the place it searches.
#pragma once

#include <chrono>
#include <filesystem>
#include <vector>

#include "core/virtual_store.h"

namespace varnholt {

// A place that may hold the game.
struct SearchRoot {
  std::filesystem::path folder;  // searched, with its subfolders down to `depth` levels below it
  int depth = 0;
  // Where the folders found here lie for the game: a found folder's path with `folder` replaced
  // by this one (a VirtualStore's copy stands for its Program Files folder). Empty: where found.
  std::filesystem::path stands_for = {};
};

// How deep the places are searched.
inline constexpr int kDriveCDepth = 3;         // drive_c/Program Files (x86)/Westwood/Dune2000
inline constexpr int kInstallFolderDepth = 2;  // Program Files/Westwood/Dune2000, D:/Games/Dune2000
// How long a search goes on at most: it then gives what it has found.
inline constexpr std::chrono::milliseconds kSearchTime{1500};
// How many prefixes of one collection (the folders of ~/.local/share/wineprefixes, say) count.
inline constexpr int kMostPrefixes = 256;

// What a search found.
struct FoundFolders {
  std::vector<std::filesystem::path> folders;  // sorted, each folder once
  bool stopped_early = false;                  // the time ran out before every folder was seen
};

// The folders under the roots that hold a file "hs.dat" in any letter case, each once (two paths
// of one folder count once). The search looks where games are installed first: the folders
// named as install folders are ("Program Files", "Games", "GOG Games", Westwood's and Dune's, in
// any case), then the others level by level, shallow before deep, across all roots. It stops
// once `time` has passed. A folder named "windows", in any case, is not searched: it holds the
// system's thousands of files and never the game.
FoundFolders FindGameFolders(const std::vector<SearchRoot>& roots,
                             std::chrono::steady_clock::duration time);

// On Linux: the drive C: of every Wine prefix where players install Windows games: ~/.wine, the
// prefixes under wineprefixes (in `data_home`, ~/.local/share unless XDG_DATA_HOME says
// otherwise), those of Lutris (~/Games), Bottles, PlayOnLinux, and Steam's (compatdata/*/pfx).
std::vector<SearchRoot> WinePrefixRoots(const std::filesystem::path& home,
                                        const std::filesystem::path& data_home);

// What Windows tells of its folders.
struct WindowsFolders {
  std::filesystem::path program_folder;              // the folder of varnholt.exe
  std::filesystem::path system_drive;                // the root of the system's drive (C:)
  std::vector<std::filesystem::path> program_files;  // Program Files, Program Files (x86)
  std::vector<std::filesystem::path> fixed_drives;   // the roots of the local disks
  VirtualStore store;
};

// On Windows: the program's own folder and C:\Westwood\Dune2000 themselves, the Program Files
// folders and their copies in the VirtualStore, and the roots of the local disks.
std::vector<SearchRoot> WindowsRoots(const WindowsFolders& folders);

}  // namespace varnholt
