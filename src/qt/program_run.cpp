#include "qt/program_run.h"

#include <QApplication>
#include <optional>

#include "qt/end_requests.h"
#include "qt/program_windows.h"

namespace varnholt {

int RunProgram(std::filesystem::path folder, const TimeSource& time, const GameFinding& finding) {
  for (;;) {
    ProgramWindows windows(folder, time);
    const EndRequests end_requests(windows.Form1);
    std::optional<std::filesystem::path> next;
    windows.Form1.OnGameFolderClick([&] {
      windows.guard.Run(
          [&] { next = ChooseAnotherGameFolder(finding, windows.Form1.Events(), folder); });
      if (!next) return;
      windows.Hide();
      QCoreApplication::exit(0);
    });
    windows.Start();
    windows.Show();
    const int exit_code = QApplication::exec();
    if (!next) return exit_code;
    folder = *next;
  }
}

}  // namespace varnholt
