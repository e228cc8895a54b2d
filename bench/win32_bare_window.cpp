// The anchors of win32_startup_probe.exe: a bare window with one multi-line EDIT control where
// the main window has its text box, showing one line; or, given the "shown.txt" that the probe
// writes beside a game folder, showing the lines of that folder's first read in the program's
// fixed-pitch font, as the program leaves them (the last line's start in view). It ends once the
// control has painted.
#include <windows.h>

#include <fstream>
#include <string>

#include "win32_end_at_paint.h"

namespace {

struct Shown {
  std::wstring text = L"File Read hs.dat";
  int lines = 1;
  HFONT font = nullptr;  // the system's, where none is given
};

std::wstring FromWindows1252(const std::string& text) {
  std::wstring wide(text.size(), L'\0');
  wide.resize(
      static_cast<size_t>(::MultiByteToWideChar(1252, 0, text.data(), static_cast<int>(text.size()),
                                                wide.data(), static_cast<int>(wide.size()))));
  return wide;
}

// The file holds the font's face (UTF-8, in ASCII here), its height at 96 dots per inch, and
// then the lines.
Shown ReadShown(const char* path, int dpi) {
  std::ifstream file(path, std::ios::binary);
  std::string face, height, line;
  std::getline(file, face);
  std::getline(file, height);
  LOGFONTW font{};
  font.lfHeight = ::MulDiv(std::stoi(height), dpi, 96);
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfQuality = CLEARTYPE_QUALITY;
  font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  FromWindows1252(face).copy(font.lfFaceName, LF_FACESIZE - 1);
  Shown shown{{}, 0, ::CreateFontIndirectW(&font)};
  for (; std::getline(file, line); ++shown.lines) {
    shown.text += (shown.lines == 0 ? L"" : L"\r\n") + FromWindows1252(line);
  }
  return shown;
}

LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DESTROY) ::PostQuitMessage(0);
  return ::DefWindowProcW(hwnd, message, wparam, lparam);
}

}  // namespace

int main(int argc, char** argv) {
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
  const Shown shown =
      argc > 1 ? ReadShown(argv[1], static_cast<int>(::GetDpiForWindow(window))) : Shown{};
  const HWND text =
      ::CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", nullptr,
                        WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                            ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                        8, 40, 409, 401, window, nullptr, description.hInstance, nullptr);
  if (shown.font != nullptr)
    ::SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(shown.font), 0);
  ::SetWindowTextW(text, shown.text.c_str());
  const auto last_line_start = static_cast<WPARAM>(shown.text.rfind(L'\n') + 1);
  ::SendMessageW(text, EM_SETSEL, last_line_start, static_cast<LPARAM>(last_line_start));
  ::SendMessageW(text, EM_SCROLLCARET, 0, 0);
  varnholt::bench::EndAtPaint(text, shown.lines);
  ::ShowWindow(window, SW_SHOWNORMAL);
  ::SetForegroundWindow(window);
  MSG message{};
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return 0;
}
