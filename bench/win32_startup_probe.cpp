// Start-up to the first read shown, as a whole process, for bench/win32_startup.sh:
//   win32_startup_probe.exe program GAME_FOLDER   starts as varnholt.exe does, and ends once the
//                                                 main window's text box has painted its first
//                                                 read;
//   win32_startup_probe.exe folder FOLDER LINES   writes a game folder with an archive of LINES
//                                                 lines.
// Its anchor is win32_bare_window.exe.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <cstdlib>
#include <string_view>

#include "bench_archive.h"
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

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "folder" && argc == 4) {
    varnholt::bench::WriteGameFolder(argv[2], std::atoi(argv[3]));
    return 0;
  }
  if (mode == "program" && argc == 3) return Program(argv[2]);
  return 2;
}
