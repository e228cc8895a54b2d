#include "runtime/user_folders.h"

#include <cstdlib>

namespace varnholt {

std::filesystem::path UserDataFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && *data == '/') return data;  // a relative one is to be ignored
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home != '/') return {};
  return std::filesystem::path(home) / ".local" / "share";
}

}  // namespace varnholt
