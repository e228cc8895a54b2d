// Ends the process once a text box has painted `lines` lines: how both start-up probes of
// Windows stop the clock, the program's and the bare window's alike. The process first prints
// the moment of that paint, in nanoseconds since 1970 as `date +%s%N` gives them, so that the
// time its end takes is not counted.
#pragma once

#include <windows.h>

#include <cstdio>

namespace varnholt::bench {

inline void PrintTheMomentAndEnd() {
  constexpr ULONGLONG kFrom1601To1970 = 116444736000000000;  // in 100 ns
  FILETIME now{};
  ::GetSystemTimePreciseAsFileTime(&now);
  const ULONGLONG since_1601 = (ULONGLONG{now.dwHighDateTime} << 32) | now.dwLowDateTime;
  std::printf("%llu\n", (since_1601 - kFrom1601To1970) * 100);
  std::fflush(stdout);
  ::ExitProcess(0);
}

inline WNDPROC text_box_procedure = nullptr;
inline LRESULT text_box_lines = 0;

inline LRESULT CALLBACK EndAfterPaint(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  const LRESULT result = ::CallWindowProcW(text_box_procedure, hwnd, message, wparam, lparam);
  if (message == WM_PAINT && ::SendMessageW(hwnd, EM_GETLINECOUNT, 0, 0) == text_box_lines) {
    PrintTheMomentAndEnd();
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
