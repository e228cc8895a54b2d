// Start-up to the first read shown, as a whole process, for bench/win32_startup.sh:
//   win32_startup_probe.exe program GAME_FOLDER   starts as `varnholt.exe GAME_FOLDER` does (the
//                                                 program's own start over its Windows host), and
//                                                 ends once the main window's text box has
//                                                 painted its first read;
//   win32_startup_probe.exe folder FOLDER LINES   writes a game folder with an archive of LINES
//                                                 lines, and beside it "shown.txt": the face and
//                                                 height of the program's fixed-pitch font, and
//                                                 the lines of the folder's first read.
// Its anchor is win32_bare_window.exe, alone or showing "shown.txt".
#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench_archive.h"
#include "event_fixtures.h"
#include "events/program_start.h"
#include "runtime/win32/wide_text.h"
#include "win32/fonts.h"
#include "win32/program_host.h"
#include "win32_end_at_paint.h"

namespace {

// Watches each multi-line EDIT control that the thread makes, the main window's text box among
// them, for the paint of the first read's lines.
LRESULT CALLBACK WatchTextBoxes(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HCBT_CREATEWND) {
    const auto* create = reinterpret_cast<const CBT_CREATEWNDW*>(lparam)->lpcs;
    wchar_t name[8] = {};
    const auto hwnd = reinterpret_cast<HWND>(wparam);
    if (::GetClassNameW(hwnd, name, 8) > 0 && ::lstrcmpiW(name, L"Edit") == 0 &&
        (create->style & ES_MULTILINE) != 0) {
      varnholt::bench::EndAtPaint(hwnd, 21);
    }
  }
  return ::CallNextHookEx(nullptr, code, wparam, lparam);
}

// The program's own start on `folder`, as its wWinMain runs it.
int Program(const char* folder) {
  ::SetWindowsHookExW(WH_CBT, &WatchTextBoxes, nullptr, ::GetCurrentThreadId());
  varnholt::Win32ProgramHost host;
  const std::vector<std::string> arguments = {folder};
  return varnholt::ProgramMain(host, arguments);
}

// The game folder, and what the bare window needs to show what its first read shows: the font
// (at 96 dots per inch) and the lines, from a read without windows.
void WriteFolder(const std::filesystem::path& folder, int lines) {
  varnholt::bench::WriteGameFolder(folder, lines);
  varnholt::Fonts fonts;
  fonts.SetDpi(96);
  LOGFONTW font{};
  ::GetObjectW(fonts.Get(varnholt::FontKind::kFixedPitch), sizeof font, &font);
  std::ofstream shown(folder / "shown.txt", std::ios::binary);
  shown << varnholt::Utf8Text(font.lfFaceName) << "\n" << font.lfHeight << "\n";
  varnholt::testing::ProgramEvents program({{"hs.dat", varnholt::bench::HsFile(0)}});
  program.StartAndActivate();
  for (const std::string& line : program.memo.lines) shown << line << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "folder" && argc == 4) {
    WriteFolder(argv[2], std::atoi(argv[3]));
    return 0;
  }
  if (mode == "program" && argc == 3) return Program(argv[2]);
  return 2;
}
