#include "win32/program_windows.h"

namespace varnholt {

// Tab and the arrow keys move between the controls of the window that has the focus.
int ProgramWindows::RunMessageLoop() {
  MSG message{};
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    const HWND active = ::GetActiveWindow();
    if ((active == Form1.hwnd() || active == Form2.hwnd()) &&
        ::IsDialogMessageW(active, &message)) {
      continue;
    }
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

}  // namespace varnholt
