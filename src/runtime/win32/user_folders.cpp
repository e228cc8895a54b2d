/*
 * Finds the folder for the user's data through the LOCALAPPDATA variable; an empty path tells that
 * the variable is unset, empty or not absolute.
 */
#include "runtime/user_folders.h"

#include <windows.h>

#include <string>

namespace varnholt {

std::filesystem::path UserDataFolder() {
  std::wstring folder(MAX_PATH, L'\0');
  DWORD length =
      ::GetEnvironmentVariableW(L"LOCALAPPDATA", folder.data(), static_cast<DWORD>(folder.size()));
  // On success the count leaves out the terminating null; for too small a buffer it is the size
  // needed, null included.
  if (length >= folder.size()) {
    folder.resize(length);
    length = ::GetEnvironmentVariableW(L"LOCALAPPDATA", folder.data(),
                                       static_cast<DWORD>(folder.size()));
  }
  if (length == 0 || length >= folder.size()) return {};
  folder.resize(length);
  const std::filesystem::path path(folder);
  return path.is_absolute() ? path : std::filesystem::path();
}

}  // namespace varnholt
