// Fixtures of the tests of the Win32 windows: the program's windows started in a game folder of
// their own, the thread's messages handed on while the test waits, and the program's real error
// boxes read and closed as they open.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "fixtures.h"
#include "win32/program_windows.h"

namespace varnholt::testing {

// Takes a message before it is dispatched; true when it is done with.
using MessageTaker = std::function<bool(MSG&)>;

// Hands on the thread's messages until `done` holds; false when it does not within `limit`.
bool PumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(10),
               const MessageTaker& take = {});
// Hands on the messages that are waiting now.
void Pump(const MessageTaker& take = {});

// Reads each error box of the thread as it opens, then presses its OK button.
class ErrorBoxReader {
 public:
  ErrorBoxReader();
  ~ErrorBoxReader();
  ErrorBoxReader(const ErrorBoxReader&) = delete;
  ErrorBoxReader& operator=(const ErrorBoxReader&) = delete;

  struct Box {
    std::wstring title;
    std::wstring text;
    HWND owner;
    bool in_front;  // above its owner
  };
  std::vector<Box> boxes;

 private:
  UINT_PTR timer_;
};

// 14 December 2024, 5:35:02 PM, in a locale with month/day/two-digit year and a 12-hour clock
// without leading zeros.
TimeSource FixedTime();

using NamedFile = std::pair<std::string, std::string>;

// The program's windows made in a temporary game folder of the given files, with the fixed
// clock, and started (StartProgram), its main loop taken as running; nothing is shown yet.
struct StartedProgram {
  explicit StartedProgram(const std::vector<NamedFile>& files = {});

  // Shows the main window and waits for its first read of a whole "hs.dat" (21 lines).
  bool ShowAndWaitForTheFirstRead();

  // Types `key`, with the key `held` (VK_SHIFT, VK_MENU for Alt) held down where given, as the
  // user does, and hands on the messages as the program's message loop does until `done` holds;
  // false when it does not.
  bool PressUntil(WORD key, const std::function<bool()>& done, WORD held = 0);

  TempFolder folder;
  ErrorBoxReader errors;
  ProgramWindows windows;
  TForm1& Form1 = windows.Form1;
  TForm2& Form2 = windows.Form2;
};

// "hs.dat" with one game in its first slot (René of House Harkonnen, 812 points at level 4,
// rank 5) and four empty slots; its archive line.
std::string OneGameHsFile();
inline constexpr char kOneGameArchiveLine[] = " 812|4|Har|5|Ren\xE9";

// The outer size of a control; the client size of a window.
SIZE OuterSize(HWND control);
void SetClientSize(HWND window, SIZE client);
bool IsChecked(HMENU menu, int command);

}  // namespace varnholt::testing
