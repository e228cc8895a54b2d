#include "qt/program_run.h"

#include <QApplication>
#include <optional>
#include <utility>

#include "qt/end_requests.h"
#include "qt/program_windows.h"
#include "qt/second_start.h"

namespace varnholt {

int RunProgram(ClaimedFolder claimed, const TimeSource& time, const GameFinding& finding) {
  for (;;) {
    ProgramWindows windows(claimed.folder, time);
    const SecondStartListener listener(claimed.lock, windows.Form1);
    const EndRequests end_requests(windows.Form1);
    std::optional<ClaimedFolder> next;
    windows.Form1.OnGameFolderClick([&] {
      windows.guard.Run(
          [&] { next = ChooseAnotherGameFolder(finding, windows.Form1.Events(), claimed.folder); });
      if (!next) return;
      windows.Hide();
      QCoreApplication::exit(0);
    });
    windows.Start();
    windows.Show();
    const int exit_code = QApplication::exec();
    if (!next) return exit_code;
    claimed = std::move(*next);  // the lock of the folder left goes with it
  }
}

}  // namespace varnholt
