// Ends the process once a text box has painted `lines` lines: how both start-up probes of
// Windows stop the clock, the program's and the bare window's alike.
#pragma once

#include <windows.h>

namespace varnholt::bench {

inline WNDPROC text_box_procedure = nullptr;
inline LRESULT text_box_lines = 0;

inline LRESULT CALLBACK EndAfterPaint(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  const LRESULT result = ::CallWindowProcW(text_box_procedure, hwnd, message, wparam, lparam);
  if (message == WM_PAINT && ::SendMessageW(hwnd, EM_GETLINECOUNT, 0, 0) == text_box_lines) {
    ::ExitProcess(0);
  }
  return result;
}

// Once `text_box` has painted `lines` lines, the process ends, as the user has seen them.
inline void EndAtPaint(HWND text_box, int lines) {
  text_box_lines = lines;
  text_box_procedure = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(text_box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EndAfterPaint)));
}

}  // namespace varnholt::bench
