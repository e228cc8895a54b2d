// A second process for the tests of the Windows program:
//   file_holder hold PATH...  opens each file without sharing, as an editor or a spreadsheet
//                             may, writes "held" and a line end, and keeps them open until a
//                             line comes on its input or the input ends
//   file_holder show PATH...  the same, sharing them for reading, as a spreadsheet holds the
//                             file it shows
//   file_holder lock FOLDER [CONTACT]
//                             takes the game folder's lock, publishes CONTACT in it when
//                             given, writes "held", "elsewhere" or "unavailable" and a line
//                             end, and keeps the lock as long
#include <windows.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/folder_lock.h"

namespace {

void Say(const char* word) {
  std::printf("%s\n", word);
  std::fflush(stdout);
}

void WaitForALine() {
  std::array<char, 64> line{};
  std::fgets(line.data(), static_cast<int>(line.size()), stdin);
}

int Hold(const std::vector<std::wstring>& paths, DWORD sharing) {
  std::vector<HANDLE> handles;
  for (const std::wstring& path : paths) {
    const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, sharing,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return 2;
    handles.push_back(handle);
  }
  Say("held");
  WaitForALine();
  for (const HANDLE handle : handles) ::CloseHandle(handle);
  return 0;
}

int Lock(const std::wstring& folder, const std::wstring& contact) {
  using State = varnholt::FolderLock::State;
  const varnholt::FolderLock lock = varnholt::FolderLock::Take(folder);
  lock.Publish(std::string(contact.begin(), contact.end()));  // digits and letters only
  Say(lock.state() == State::kHeld            ? "held"
      : lock.state() == State::kHeldElsewhere ? "elsewhere"
                                              : "unavailable");
  WaitForALine();
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::vector<std::wstring> arguments(argv + 1, argv + argc);
  if (arguments.size() >= 2 && (arguments[0] == L"hold" || arguments[0] == L"show")) {
    return Hold({arguments.begin() + 1, arguments.end()},
                arguments[0] == L"show" ? FILE_SHARE_READ : 0);
  }
  if ((arguments.size() == 2 || arguments.size() == 3) && arguments[0] == L"lock") {
    return Lock(arguments[1], arguments.size() == 3 ? arguments[2] : L"");
  }
  std::fputs("usage: file_holder hold|show PATH... | lock FOLDER [CONTACT]\n", stderr);
  return 2;
}
