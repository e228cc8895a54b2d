/*
 * Shows an error in a modal message box and keeps the thread's other windows from taking input
 * until it is closed. Show picks the owner, disables the rest through a scoped object and then
 * opens the box, whose title comes from the program file's name or, without one, from the main
 * window's title.
 */
#include "win32/error_box.h"

#include <vector>

#include "events/error_guard.h"
#include "events/main_window.h"
#include "runtime/win32/wide_text.h"
#include "win32/program_file.h"

namespace varnholt {
namespace {

BOOL CALLBACK NoteEnabledWindow(HWND window, LPARAM windows) {
  // A window already disabled is not noted, so the destructor does not enable one that something
  // else had disabled.
  if (::IsWindowVisible(window) && ::IsWindowEnabled(window)) {
    reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
  }
  return TRUE;
}

// The thread's windows other than the box's owner, which the box disables itself, wait for
// the box as long as this lives.
class OtherWindowsDisabled {
 public:
  explicit OtherWindowsDisabled(HWND owner) {
    ::EnumThreadWindows(::GetCurrentThreadId(), NoteEnabledWindow,
                        reinterpret_cast<LPARAM>(&disabled_));
    std::erase(disabled_, owner);
    for (const HWND window : disabled_) ::EnableWindow(window, FALSE);
  }
  OtherWindowsDisabled(const OtherWindowsDisabled&) = delete;
  OtherWindowsDisabled& operator=(const OtherWindowsDisabled&) = delete;
  ~OtherWindowsDisabled() {
    for (const HWND window : disabled_) ::EnableWindow(window, TRUE);
  }

 private:
  std::vector<HWND> disabled_;
};

}  // namespace

std::wstring ProgramBoxTitle() {
  const auto file = ProgramFile();
  return file ? WideText(ProgramTitle(Windows1252Text(file->filename().wstring())))
              : WideText(kMainWindowTitle);
}

void MessageErrorBox::Show(std::string_view text) {
  const HWND active = ::GetActiveWindow();  // of this thread, or none
  const HWND owner = active != nullptr ? active : main_window_;
  // Must be made before the box opens and live until it returns: its destructor enables the
  // windows again.
  const OtherWindowsDisabled waiting(owner);
  ::MessageBoxW(owner, WideText(text).c_str(), ProgramBoxTitle().c_str(),
                MB_OK | MB_ICONSTOP | MB_APPLMODAL);
}

}  // namespace varnholt
