/*
 * Picks the user's data folder from XDG_DATA_HOME, else from HOME, passing over a value that is
 * unset or not absolute; an empty path means that neither served.
 */
#include "runtime/user_folders.h"

#include <cstdlib>

namespace varnholt {

std::filesystem::path UserDataFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && *data == '/') return std::filesystem::path(data) / "Varnholt";
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home != '/') return {};
  return std::filesystem::path(home) / ".local" / "share" / "Varnholt";
}

}  // namespace varnholt
