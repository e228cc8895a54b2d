#include "win32/program_run.h"

#include <optional>

#include "win32/program_windows.h"

namespace varnholt {

int RunProgram(std::filesystem::path folder, const TimeSource& time, const GameFinding& finding) {
  for (;;) {
    ProgramWindows windows(folder, time, finding.store.CopyOf(folder));
    std::optional<std::filesystem::path> next;
    windows.Form1.OnGameFolderClick([&] {
      windows.guard.Run(
          [&] { next = ChooseAnotherGameFolder(finding, windows.Form1.Events(), folder); });
      if (!next) return;
      windows.Hide();
      ::PostQuitMessage(0);
    });
    windows.Start();
    windows.Show();
    const int exit_code = windows.RunMessageLoop();
    if (!next) return exit_code;
    folder = *next;
  }
}

}  // namespace varnholt
