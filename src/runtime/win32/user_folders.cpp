#include "runtime/user_folders.h"

#include <cstdlib>

namespace varnholt {

std::filesystem::path UserDataFolder() {
  const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
  if (local == nullptr || *local == L'\0') return {};
  const std::filesystem::path folder(local);
  return folder.is_absolute() ? folder / L"Varnholt" : std::filesystem::path();
}

}  // namespace varnholt
