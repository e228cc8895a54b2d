/*
 * Runs the program on a game folder: RunGameFolders gets a function that builds the windows, the
 * listener for a second start and the end requests, then runs the event loop and returns its
 * result. These locals are destroyed in reverse order, so the windows outlive the two objects made
 * from them.
 */
#include "qt/program_run.h"

#include <utility>

#include "qt/end_requests.h"
#include "qt/program_windows.h"
#include "qt/second_start.h"

namespace varnholt {

int RunProgram(ClaimedFolder claimed, const TimeSource& time, const GameFinding& finding,
               bool minimized) {
  return RunGameFolders(std::move(claimed), finding,
                        [&](const ClaimedFolder& folder, const LeaveFolder& leave) {
                          ProgramWindows windows(folder.folders, time);
                          const SecondStartListener listener(folder.lock, windows.Form1);
                          EndRequests end_requests(windows);
                          windows.Form1.OnGameFolderClick(
                              [&] { return leave(windows.Form1.Events(), windows.guard); });
                          windows.Start();
                          TellLockFile(folder.lock, windows.Form1.Events());
                          // The flag is spent by the first call, so a folder opened after a switch
                          // shows its window normally.
                          if (std::exchange(minimized, false)) {
                            windows.ShowMinimized();
                          } else {
                            windows.Show();
                          }
                          return end_requests.RunMainLoop();
                        });
}

}  // namespace varnholt
