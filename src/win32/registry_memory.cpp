/*
 * Keeps one path as a string value under HKEY_CURRENT_USER; a failed read and an empty text both
 * come back from Recall as nothing.
 */
#include "win32/registry_memory.h"

#include <windows.h>

namespace varnholt {
namespace {

constexpr wchar_t kGameFolderValue[] = L"GameFolder";

}  // namespace

std::optional<std::filesystem::path> RegistryMemory::Recall() const {
  DWORD size = 0;
  if (::RegGetValueW(HKEY_CURRENT_USER, key_.c_str(), kGameFolderValue, RRF_RT_REG_SZ, nullptr,
                     nullptr, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  // The size is in bytes and counts the end mark: a text of 5 characters gives 12 bytes, so 6 wide
  // characters.
  std::wstring folder(size / sizeof(wchar_t), L'\0');
  if (::RegGetValueW(HKEY_CURRENT_USER, key_.c_str(), kGameFolderValue, RRF_RT_REG_SZ, nullptr,
                     folder.data(), &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  // The second call sets `size` to the bytes it copied; the end marks still counted there are cut,
  // or they would become part of the path.
  folder.resize(size / sizeof(wchar_t));
  while (!folder.empty() && folder.back() == L'\0') folder.pop_back();
  if (folder.empty()) return std::nullopt;
  return std::filesystem::path(folder);
}

void RegistryMemory::Remember(const std::filesystem::path& folder) {
  const std::wstring& text = folder.native();
  ::RegSetKeyValueW(HKEY_CURRENT_USER, key_.c_str(), kGameFolderValue, REG_SZ, text.c_str(),
                    static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

}  // namespace varnholt
