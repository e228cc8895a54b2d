// Windows keeps what an old program writes under Program Files, when it runs without
// administrator rights, in the user's own copy of that folder, the VirtualStore: a game installed
// there writes its "hs.dat" into that copy, and reads it from there.
#pragma once

#include <filesystem>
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

// True when the game folder, or its copy, holds a "hs.dat" (in any letter case).
bool HoldsHsFile(const std::filesystem::path& game_folder, const std::filesystem::path& copy = {});
// The same with the game folder's copy in the store.
bool HoldsHsFile(const std::filesystem::path& game_folder, const VirtualStore& store);

}  // namespace varnholt
