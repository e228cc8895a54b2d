// Windows keeps what an old program writes under Program Files, when it runs without
// administrator rights, in the user's own copy of that folder, the VirtualStore: a game installed
// there writes its "hs.dat" into that copy, and reads it from there.
#pragma once

#include <filesystem>
#include <utility>
#include <vector>

namespace varnholt {

struct VirtualStore {
  std::filesystem::path folder;  // %LOCALAPPDATA%\VirtualStore; empty where there is none
  std::vector<std::filesystem::path> redirected;  // the folders it stands for: Program Files

  // The copy of `game_folder` in the store: the folder's path without its drive, under the
  // store. Empty when the folder lies outside the redirected folders.
  std::filesystem::path CopyOf(const std::filesystem::path& game_folder) const;
};

// The folder whose "hs.dat" the game writes: the copy's when its "hs.dat" is newer than the
// game folder's own or the game folder has none; else the game folder. `copy` may be empty.
std::filesystem::path HsFolder(const std::filesystem::path& game_folder,
                               const std::filesystem::path& copy);

// Where a run on a game folder finds the game's "hs.dat" and keeps the program's own files.
struct GameFolders {
  // A folder with no copy in the store: the program keeps its files in it.
  GameFolders(std::filesystem::path game_folder = {})  // NOLINT(google-explicit-constructor)
      : game(std::move(game_folder)), files(game) {}
  GameFolders(std::filesystem::path game_folder, std::filesystem::path copy_folder,
              std::filesystem::path files_folder)
      : game(std::move(game_folder)),
        copy(std::move(copy_folder)),
        files(std::move(files_folder)) {}

  std::filesystem::path game;   // the game folder
  std::filesystem::path copy;   // its copy in the VirtualStore (VirtualStore::CopyOf), or empty
  std::filesystem::path files;  // where the program keeps its files: `game`, or `copy`

  // The program keeps its files in the copy.
  bool FilesInCopy() const { return files != game; }
};

// The folders of a run on `game_folder`. The program keeps its files in the folder's copy, as
// Windows keeps the game's, where the game folder refuses a new file (access denied, a
// read-only disk) and the copy's "hs.dat" is the one read (HsFolder) or the copy holds
// "ScoreArc.txt" already; else in the game folder, into which nothing is written to tell.
GameFolders FoldersOf(const std::filesystem::path& game_folder, const VirtualStore& store);

// True when the system refuses a new file in `folder` (access denied, a read-only disk): tried
// with a file of this process's own name, never through a link, and removed at once.
bool RefusesNewFiles(const std::filesystem::path& folder);

// True when the game folder, or its copy, holds a "hs.dat" (in any letter case).
bool HoldsHsFile(const std::filesystem::path& game_folder, const std::filesystem::path& copy = {});
// The same with the game folder's copy in the store.
bool HoldsHsFile(const std::filesystem::path& game_folder, const VirtualStore& store);

}  // namespace varnholt
