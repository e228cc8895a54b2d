#include "win32/program_windows.h"

namespace varnholt {

int ProgramWindows::RunMessageLoop() {
  MSG message{};
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (TakeDialogKey(message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

bool ProgramWindows::TakeDialogKey(MSG& message) const {
  const HWND active = ::GetActiveWindow();
  return (active == Form1.hwnd() || active == Form2.hwnd()) && ::IsDialogMessageW(active, &message);
}

}  // namespace varnholt
