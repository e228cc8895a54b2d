#include "win32/program_run.h"

#include <optional>
#include <utility>

#include "win32/program_windows.h"
#include "win32/second_start.h"

namespace varnholt {

int RunProgram(ClaimedFolder claimed, const TimeSource& time, const GameFinding& finding) {
  for (;;) {
    ProgramWindows windows(claimed.folder, time, finding.store.CopyOf(claimed.folder));
    PublishMainWindow(claimed.lock, windows.Form1.hwnd());
    std::optional<ClaimedFolder> next;
    windows.Form1.OnGameFolderClick([&] {
      windows.guard.Run(
          [&] { next = ChooseAnotherGameFolder(finding, windows.Form1.Events(), claimed.folder); });
      if (!next) return;
      windows.Hide();
      ::PostQuitMessage(0);
    });
    windows.Start();
    windows.Show();
    const int exit_code = windows.RunMessageLoop();
    if (!next) return exit_code;
    claimed = std::move(*next);  // the lock of the folder left goes with it
  }
}

}  // namespace varnholt
