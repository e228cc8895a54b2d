// The user's own folders that the program may keep files in, outside any game folder.
#pragma once

#include <filesystem>

namespace varnholt {

// The user's data folder: $XDG_DATA_HOME, else ~/.local/share (Linux); %LOCALAPPDATA%
// (Windows). Empty when the system names no absolute folder. It need not exist.
std::filesystem::path UserDataFolder();

// The program's folder in the user's data folder, "Varnholt"; empty where that is.
inline std::filesystem::path ProgramDataFolder() {
  const std::filesystem::path data = UserDataFolder();
  return data.empty() ? data : data / "Varnholt";
}

}  // namespace varnholt
