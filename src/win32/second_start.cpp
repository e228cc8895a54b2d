#include "win32/second_start.h"

#include <cstdio>
#include <string>

#include "runtime/file.h"
#include "runtime/win32/wide_text.h"

namespace varnholt {
namespace {

// The running copy's main window, when the contact names a window that is still that process's,
// and that process is a copy of this program that this user runs.
HWND RunningWindow(const RunningCopy& copy) {
  const auto address = copy.AddressOf(kWindowContact);
  unsigned long process = 0;
  unsigned long long window = 0;
  if (!address || std::sscanf(address->c_str(), "%lu %llu", &process, &window) != 2) {
    return nullptr;
  }
  const HWND hwnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(window));
  DWORD owner = 0;
  if (!::IsWindow(hwnd) || ::GetWindowThreadProcessId(hwnd, &owner) == 0 || owner != process ||
      !IsThisProgramOfThisUser(static_cast<int>(owner))) {
    return nullptr;
  }
  return hwnd;
}

}  // namespace

void PublishMainWindow(const FolderLock& lock, HWND main_window) {
  PublishContact(lock, kWindowContact,
                 std::to_string(::GetCurrentProcessId()) + " " +
                     std::to_string(reinterpret_cast<uintptr_t>(main_window)));
}

bool MeetRunningCopy(const RunningCopy& copy, std::string_view after) {
  if (const HWND window = copy.unguarded ? nullptr : RunningWindow(copy)) {
    if (::IsIconic(window)) ::ShowWindow(window, SW_RESTORE);
    if (::SetForegroundWindow(window)) return true;
  }
  const auto [before, rest] = HeldFolderText(copy, after);
  const std::wstring text = WideText(before) + copy.folder.wstring() + WideText(rest);
  ::MessageBoxW(nullptr, text.c_str(), WideText(kAlreadyRunningTitle).c_str(),
                MB_OK | MB_ICONINFORMATION);
  return false;
}

}  // namespace varnholt
