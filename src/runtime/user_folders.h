// The user's own folders, outside any game folder.
#pragma once

#include <filesystem>

namespace varnholt {

// The program's folder in the user's data folder: Varnholt in $XDG_DATA_HOME (~/.local/share
// unless it names an absolute folder) or in %LOCALAPPDATA%. Empty when the system names none. It
// need not exist.
std::filesystem::path UserDataFolder();

}  // namespace varnholt
