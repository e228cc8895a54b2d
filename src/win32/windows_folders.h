// What Windows tells of its folders, for finding the game.
#pragma once

#include <filesystem>

#include "events/game_search.h"

namespace varnholt {

// The user's VirtualStore and the Program Files folders it stands for.
VirtualStore UserVirtualStore();

// The folders to search: `program_folder` (the folder of varnholt.exe; may be empty), the
// system's drive, the Program Files folders, the local disks, and the store.
WindowsFolders ComputerFolders(const std::filesystem::path& program_folder,
                               const VirtualStore& store);

}  // namespace varnholt
