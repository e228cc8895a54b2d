#include "qt/program_run.h"

#include <QApplication>
#include <utility>

#include "qt/end_requests.h"
#include "qt/program_windows.h"
#include "qt/second_start.h"

namespace varnholt {

int RunProgram(ClaimedFolder claimed, const TimeSource& time, const GameFinding& finding) {
  return RunGameFolders(std::move(claimed), finding,
                        [&](const ClaimedFolder& folder, const LeaveFolder& leave) {
                          ProgramWindows windows(folder.folder, time);
                          const SecondStartListener listener(folder.lock, windows.Form1);
                          const EndRequests end_requests(windows.Form1);
                          windows.Form1.OnGameFolderClick(
                              [&] { return leave(windows.Form1.Events(), windows.guard); });
                          windows.Start();
                          TellLockFile(folder.lock, windows.Form1.Events());
                          windows.Show();
                          return QApplication::exec();
                        });
}

}  // namespace varnholt
