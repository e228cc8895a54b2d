// Start-up to the first read shown, as a whole process, for bench/win32_startup.sh:
//   win32_startup_probe.exe program GAME_FOLDER   starts as varnholt.exe does, and ends once the
//                                                 main window's text box has painted its first
//                                                 read;
//   win32_startup_probe.exe folder FOLDER LINES   writes a game folder with an archive of LINES
//                                                 lines, and beside it "shown.txt": the face and
//                                                 height of the program's fixed-pitch font, and
//                                                 the lines of the folder's first read.
// Its anchor is win32_bare_window.exe, alone or showing "shown.txt".
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <cstdlib>
#include <fstream>
#include <string_view>

#include "bench_archive.h"
#include "event_fixtures.h"
#include "runtime/win32/wide_text.h"
#include "win32/program_windows.h"
#include "win32_end_at_paint.h"

namespace {

int Program(const char* folder) {
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  const INITCOMMONCONTROLSEX controls{
      sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_LISTVIEW_CLASSES};
  ::InitCommonControlsEx(&controls);
  varnholt::ProgramWindows windows(std::filesystem::path(folder),
                                   {varnholt::SystemLocalTime, varnholt::UserTimeFormat()});
  varnholt::bench::EndAtPaint(windows.Form1.Memo1.hwnd, 21);
  windows.Start();
  windows.Show();
  return windows.RunMessageLoop();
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
