// Prints where a Start-menu shortcut points, as the shell reads it: the target's path, its
// arguments and its working folder, one a line, in UTF-8.
//   shortcut_target user|all NAME.lnk
// "user" looks in this user's Start menu, "all" in the one of all users. The exit code is 0 when
// the shortcut was read, 3 when there is no such shortcut, 1 when it cannot be read.
#include <objbase.h>
#include <shlobj.h>
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

void PrintLine(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string line(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, line.data(), size, nullptr, nullptr);
  std::printf("%s\n", line.c_str());
}

std::filesystem::path StartMenu(bool all_users) {
  wchar_t* folder = nullptr;
  std::filesystem::path path;
  if (SUCCEEDED(SHGetKnownFolderPath(all_users ? FOLDERID_CommonPrograms : FOLDERID_Programs, 0,
                                     nullptr, &folder)))
    path = folder;
  CoTaskMemFree(folder);
  return path;
}

bool PrintShortcut(const std::filesystem::path& shortcut) {
  IShellLinkW* link = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&link))))
    return false;
  IPersistFile* file = nullptr;
  wchar_t target[MAX_PATH]{}, arguments[INFOTIPSIZE]{}, folder[MAX_PATH]{};
  const bool read =
      SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
      SUCCEEDED(file->Load(shortcut.c_str(), STGM_READ)) &&
      SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH)) &&
      SUCCEEDED(link->GetArguments(arguments, INFOTIPSIZE)) &&
      SUCCEEDED(link->GetWorkingDirectory(folder, MAX_PATH));
  if (file) file->Release();
  link->Release();
  if (read) {
    PrintLine(target);
    PrintLine(arguments);
    PrintLine(folder);
  }
  return read;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring_view users = argc == 3 ? argv[1] : L"";
  if (users != L"user" && users != L"all") {
    std::fputs("Usage: shortcut_target user|all NAME.lnk\n", stderr);
    return 2;
  }
  const std::filesystem::path shortcut = StartMenu(users == L"all") / argv[2];
  std::error_code error;
  if (!std::filesystem::exists(shortcut, error)) return 3;
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const bool read = PrintShortcut(shortcut);
  CoUninitialize();
  if (!read) std::fputs("shortcut_target: cannot read the shortcut\n", stderr);
  return read ? 0 : 1;
}
