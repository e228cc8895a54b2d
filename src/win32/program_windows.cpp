/*
 * Pumps the thread's messages, and dispatches just those that the active window has not taken as
 * keys.
 */
#include "win32/program_windows.h"

namespace varnholt {

int ProgramWindows::RunMessageLoop() {
  Form1.MainLoopStarts();
  MSG message{};
  while (!Form1.Ended() && ::GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (TakeDialogKey(message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return Form1.Ended() ? 0 : static_cast<int>(message.wParam);
}

bool ProgramWindows::TakeDialogKey(MSG& message) const {
  const HWND active = ::GetActiveWindow();
  // Form2 sees the key first, since IsDialogMessageW would use up keys such as Enter and Esc.
  if (active == Form2.hwnd() && Form2.TakeKey(message)) return true;
  return (active == Form1.hwnd() || active == Form2.hwnd()) && ::IsDialogMessageW(active, &message);
}

}  // namespace varnholt
