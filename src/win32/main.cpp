// Varnholt keeps every game of Dune 2000's five-slot high-score table: it reads the game's
// "hs.dat" beside the game, keeps the best and worst score per rank and an archive of every
// game ever seen, and writes a statistics report per mission when it closes.

// windows.h before the other headers of the platform, which rest on it.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "events/command_line.h"
#include "events/folder_claim.h"
#include "runtime/win32/wide_text.h"
#include "win32/program_windows.h"
#include "win32/second_start.h"

namespace {

// The arguments after the program's name, in UTF-8.
std::vector<std::string> Arguments() {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(varnholt::NarrowText(wide[i], CP_UTF8));
  ::LocalFree(wide);
  return arguments;
}

// A player drops the program beside "hs.dat" and starts it: its folder is the game's folder.
void EnterProgramFolder() {
  std::wstring file(MAX_PATH, L'\0');
  file.resize(::GetModuleFileNameW(nullptr, file.data(), static_cast<DWORD>(file.size())));
  ::SetCurrentDirectoryW(std::filesystem::path(file).parent_path().c_str());
}

// Started from a console, the help and the version are printed there.
void UseParentConsole() {
  if (::GetStdHandle(STD_OUTPUT_HANDLE) == nullptr && ::AttachConsole(ATTACH_PARENT_PROCESS)) {
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const std::vector<std::string> arguments = Arguments();
  if (arguments.empty()) {
    EnterProgramFolder();
  } else {
    UseParentConsole();
    if (const auto exit_code = varnholt::ReadCommandLine(arguments, VARNHOLT_VERSION)) {
      return *exit_code;
    }
  }
  const auto claim = varnholt::ClaimGameFolder(".");  // before anything in the folder is touched
  if (const auto* running = std::get_if<varnholt::RunningCopy>(&claim)) {
    return varnholt::EndSecondStart(*running);
  }
  const INITCOMMONCONTROLSEX controls{
      sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_LISTVIEW_CLASSES};
  ::InitCommonControlsEx(&controls);
  varnholt::ProgramWindows windows(".", {varnholt::SystemLocalTime, varnholt::UserTimeFormat()});
  varnholt::PublishMainWindow(std::get<varnholt::FolderLock>(claim), windows.Form1.hwnd());
  windows.Start();
  windows.Show();
  return windows.RunMessageLoop();
}
