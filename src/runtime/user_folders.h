// The user's own folders that the program may keep files in, outside any game folder.
#pragma once

#include <filesystem>

namespace varnholt {

// The user's data folder: $XDG_DATA_HOME, else ~/.local/share (Linux); %LOCALAPPDATA%
// (Windows). Empty when the environment names none.
std::filesystem::path UserDataFolder();

}  // namespace varnholt
