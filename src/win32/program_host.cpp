#include "win32/program_host.h"

// windows.h before the other headers of the platform, which rest on it.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <cstdio>

#include "win32/error_box.h"
#include "win32/immediate_exit.h"
#include "win32/program_file.h"
#include "win32/program_windows.h"
#include "win32/windows_folders.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;

// Started from a console, the help and the version are printed there. True when the program
// has an output: the console, or what the program that started it gave it.
bool UseParentConsole() {
  if (::GetStdHandle(STD_OUTPUT_HANDLE) != nullptr) return true;
  if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return false;
  std::freopen("CONOUT$", "w", stdout);
  std::freopen("CONOUT$", "w", stderr);
  return true;
}

// The program's own folder, or an empty path when it cannot be told.
fs::path ProgramFolder() {
  const std::optional<fs::path> program_file = ProgramFile();
  return program_file ? program_file->parent_path() : fs::path();
}

// The windows, with the main window published in both locks for a second start.
class Win32FolderWindows : public ProgramWindowsOf<ProgramWindows> {
 public:
  Win32FolderWindows(const ClaimedFolder& claimed, const TimeSource& time)
      : ProgramWindowsOf(claimed.folders, time) {
    PublishMainWindow(claimed.lock, windows.Form1.hwnd());
    PublishMainWindow(claimed.files_lock, windows.Form1.hwnd());
  }

  int RunLoop() override { return windows.RunMessageLoop(); }
};

}  // namespace

int Win32ProgramHost::ReportImmediateExit(const ImmediateExit& exit) {
  return varnholt::ReportImmediateExit(exit, UseParentConsole());
}

// A player drops the program beside "hs.dat" and starts it: its folder is the game's folder.
std::optional<HomeFolder> Win32ProgramHost::Home() {
  const std::optional<fs::path> program_file = ProgramFile();
  if (program_file) return HomeFolder{program_file->parent_path(), true};
  ::MessageBoxW(nullptr,
                L"Varnholt cannot tell the folder it was started from, where it works when it is "
                L"given no game folder. Start it with the game's folder: varnholt.exe "
                L"GAME_FOLDER, or varnholt.exe --find-game.",
                ProgramBoxTitle().c_str(), MB_OK | MB_ICONSTOP);
  return std::nullopt;
}

const GameFinding& Win32ProgramHost::StartToolkit() {
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  const INITCOMMONCONTROLSEX controls{
      sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_LISTVIEW_CLASSES};
  ::InitCommonControlsEx(&controls);
  const VirtualStore store = UserVirtualStore();
  memory_.emplace();
  chooser_.emplace(store);
  const fs::path program_folder = ProgramFolder();
  return finding_.emplace(GameFinding{
      [store, program_folder] { return WindowsRoots(ComputerFolders(program_folder, store)); },
      store, *memory_, *chooser_, kSearchTime, program_folder});
}

std::unique_ptr<FolderWindows> Win32ProgramHost::OpenWindows(const ClaimedFolder& claimed,
                                                             const TimeSource& time) {
  return std::make_unique<Win32FolderWindows>(claimed, time);
}

}  // namespace varnholt
