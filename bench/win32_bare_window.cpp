// The anchor of win32_startup_probe.exe: a bare window with one multi-line EDIT control where
// the main window has its text box, showing one line; it ends once the control has painted.
#include <windows.h>

#include "win32_end_at_paint.h"

namespace {

LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DESTROY) ::PostQuitMessage(0);
  return ::DefWindowProcW(hwnd, message, wparam, lparam);
}

}  // namespace

int main() {
  WNDCLASSEXW description{};
  description.cbSize = sizeof description;
  description.lpfnWndProc = Procedure;
  description.hInstance = ::GetModuleHandleW(nullptr);
  description.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  description.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  description.lpszClassName = L"BareWindow";
  ::RegisterClassExW(&description);
  RECT outer{0, 0, 425, 451};
  ::AdjustWindowRectEx(&outer, WS_OVERLAPPEDWINDOW, FALSE, 0);
  const HWND window = ::CreateWindowExW(0, L"BareWindow", L"Bare", WS_OVERLAPPEDWINDOW, 8, 1,
                                        outer.right - outer.left, outer.bottom - outer.top, nullptr,
                                        nullptr, description.hInstance, nullptr);
  const HWND text =
      ::CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"File Read hs.dat",
                        WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                            ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                        8, 40, 409, 401, window, nullptr, description.hInstance, nullptr);
  varnholt::bench::EndAtPaint(text, 1);
  ::ShowWindow(window, SW_SHOWNORMAL);
  ::SetForegroundWindow(window);
  MSG message{};
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return 0;
}
