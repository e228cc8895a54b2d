// Varnholt keeps every game of Dune 2000's five-slot high-score table: it reads the game's
// "hs.dat" beside the game, keeps the best and worst score per rank and an archive of every
// game ever seen, and writes a statistics report per mission when it closes.

// windows.h before the other headers of the platform, which rest on it.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "events/command_line.h"
#include "runtime/win32/wide_text.h"
#include "version.h"
#include "win32/error_box.h"
#include "win32/game_folder_dialog.h"
#include "win32/immediate_exit.h"
#include "win32/program_file.h"
#include "win32/program_run.h"
#include "win32/registry_memory.h"
#include "win32/second_start.h"
#include "win32/windows_folders.h"

namespace {

namespace fs = std::filesystem;

// The arguments after the program's name, in UTF-8.
std::vector<std::string> Arguments() {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(varnholt::Utf8Text(wide[i]));
  ::LocalFree(wide);
  return arguments;
}

// Started from a console, the help and the version are printed there. True when the program
// has an output: the console, or what the program that started it gave it.
bool UseParentConsole() {
  if (::GetStdHandle(STD_OUTPUT_HANDLE) != nullptr) return true;
  if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return false;
  std::freopen("CONOUT$", "w", stdout);
  std::freopen("CONOUT$", "w", stderr);
  return true;
}

int NoProgramFolder() {
  ::MessageBoxW(nullptr,
                L"Varnholt cannot tell the folder it was started from, where it works when it is "
                L"given no game folder. Start it with the game's folder: varnholt.exe "
                L"GAME_FOLDER, or varnholt.exe --find-game.",
                varnholt::ProgramBoxTitle().c_str(), MB_OK | MB_ICONSTOP);
  return 1;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const std::vector<std::string> arguments = Arguments();
  const auto command_line = varnholt::ReadCommandLine(arguments, VARNHOLT_VERSION_TEXT);
  if (const auto* exit = std::get_if<varnholt::ImmediateExit>(&command_line)) {
    return varnholt::ReportImmediateExit(*exit, UseParentConsole());
  }
  const auto& start = std::get<varnholt::StartRequest>(command_line);
  // A player drops the program beside "hs.dat" and starts it: its folder is the game's folder.
  const std::optional<fs::path> program_file = varnholt::ProgramFile();
  if (!start.folder && !start.find_game && !program_file) return NoProgramFolder();
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  const INITCOMMONCONTROLSEX controls{
      sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_LISTVIEW_CLASSES};
  ::InitCommonControlsEx(&controls);

  const fs::path program_folder = program_file ? program_file->parent_path() : fs::path();
  varnholt::RegistryMemory memory;
  const varnholt::VirtualStore store = varnholt::UserVirtualStore();
  varnholt::DialogGameFolderChooser chooser(store);
  const varnholt::GameFinding finding{
      [&] { return varnholt::WindowsRoots(varnholt::ComputerFolders(program_folder, store)); },
      store, memory, chooser};
  std::optional<fs::path> folder = start.folder;
  if (!folder && !start.find_game && varnholt::IsGameFolder(program_folder, store)) {
    folder = program_folder;
  }
  if (!folder) folder = varnholt::FindGameFolder(finding);
  if (!folder) return 0;  // the player cancelled: nothing is written anywhere
  auto claim = varnholt::ClaimFolders(*folder, store);  // before anything in the folder is touched
  if (const auto* running = std::get_if<varnholt::RunningCopy>(&claim)) {
    return varnholt::EndSecondStart(*running);
  }
  return varnholt::RunProgram(std::move(std::get<varnholt::ClaimedFolder>(claim)),
                              {varnholt::SystemLocalTime, varnholt::UserTimeFormat()}, finding,
                              start.minimized);
}
