/*
 * Asks Windows for the folders and disks that the game search starts from. KnownFolder gives an
 * empty path for a folder it can't get, and its callers check for that before they build on the
 * result.
 */
#include "win32/windows_folders.h"

// windows.h before the other headers of the platform, which rest on it.
#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <string>

namespace varnholt {
namespace {

namespace fs = std::filesystem;

fs::path KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  fs::path folder;
  // The buffer is freed on success and failure alike; freeing null does nothing.
  if (SUCCEEDED(::SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path))) folder = path;
  ::CoTaskMemFree(path);
  return folder;
}

std::vector<fs::path> ProgramFilesFolders() {
  std::vector<fs::path> folders;
  for (const KNOWNFOLDERID& id : {FOLDERID_ProgramFiles, FOLDERID_ProgramFilesX86}) {
    const fs::path folder = KnownFolder(id);
    // On 32-bit Windows both ids name the same folder, which is listed once.
    if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end()) {
      folders.push_back(folder);
    }
  }
  return folders;
}

// The roots of the local disks: no network drive, no removable or optical one.
std::vector<fs::path> FixedDrives() {
  std::vector<fs::path> drives;
  const DWORD letters = ::GetLogicalDrives();
  for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
    // Bit 0 stands for A, so a mask of 12 means C and D.
    if ((letters & (1u << (letter - L'A'))) == 0) continue;
    const std::wstring root = {letter, L':', L'\\'};
    if (::GetDriveTypeW(root.c_str()) == DRIVE_FIXED) drives.emplace_back(root);
  }
  return drives;
}

}  // namespace

VirtualStore UserVirtualStore() {
  const fs::path local = KnownFolder(FOLDERID_LocalAppData);
  // Without the check, an empty base would yield the relative path "VirtualStore".
  return {local.empty() ? fs::path() : local / L"VirtualStore", ProgramFilesFolders()};
}

WindowsFolders ComputerFolders(const fs::path& program_folder, const VirtualStore& store) {
  const fs::path windows = KnownFolder(FOLDERID_Windows);
  // The root of C:\Windows is C:\, which is also the fallback.
  return {program_folder, windows.empty() ? fs::path(L"C:\\") : windows.root_path(),
          ProgramFilesFolders(), FixedDrives(), store};
}

}  // namespace varnholt
