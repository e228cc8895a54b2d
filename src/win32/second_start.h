// A second start on a game folder that a running copy holds. The running copy publishes its
// process and its main window in the folder's lock; a second start brings that window to the
// front, or says in a box why it ends.
#pragma once

#include <windows.h>

#include <string_view>

#include "events/folder_claim.h"

namespace varnholt {

inline constexpr std::string_view kWindowContact = "window";

// The running copy's side: publishes its main window.
void PublishMainWindow(const FolderLock& lock, HWND main_window);

// Brings the running copy's main window to the front, when it is a window of a copy of this
// program that this user runs; else says in a box that it holds its folder, the box's text
// ending in `after`, or that the folder cannot be guarded (RunningCopy::unguarded). True when
// the window came to the front.
bool MeetRunningCopy(const RunningCopy& copy, std::string_view after);

// The second start's side: brings the running copy's main window to the front, or says in a box
// why this start ends. Gives the exit code: 0 when the window came to the front, else 1.
inline int EndSecondStart(const RunningCopy& copy) {
  return MeetRunningCopy(copy, kAlreadyRunningAfter) ? 0 : 1;
}

}  // namespace varnholt
