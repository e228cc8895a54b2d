/*
 * Gives RunGameFolders a callback that builds both windows on one claimed folder, runs them and
 * returns the loop's exit code. The windows are local to the callback, so those of one folder are
 * destroyed before it returns.
 */
#include "win32/program_run.h"

#include <utility>

#include "win32/program_windows.h"
#include "win32/second_start.h"

namespace varnholt {

int RunProgram(ClaimedFolder claimed, const TimeSource& time, const GameFinding& finding,
               bool minimized) {
  return RunGameFolders(std::move(claimed), finding,
                        [&](const ClaimedFolder& folder, const LeaveFolder& leave) {
                          ProgramWindows windows(folder.folders, time);
                          PublishMainWindow(folder.lock, windows.Form1.hwnd());
                          PublishMainWindow(folder.files_lock, windows.Form1.hwnd());
                          windows.Form1.OnGameFolderClick(
                              [&] { return leave(windows.Form1.Events(), windows.guard); });
                          windows.Start();
                          TellLockFile(folder.lock, windows.Form1.Events());
                          TellLockFile(folder.files_lock, windows.Form1.Events());
                          // The exchange clears `minimized` as it reads it: a true passed in
                          // serves the first folder, and each later folder gets false.
                          windows.Show(std::exchange(minimized, false));
                          return windows.RunMessageLoop();
                        });
}

}  // namespace varnholt
