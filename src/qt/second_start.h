// A second start on a game folder that a running copy holds. The running copy listens on a local
// socket whose name it publishes in the folder's lock; a second start calls it there, and the
// running copy brings its main window to the front. A second start that cannot reach it, or finds
// there anything but a copy of this program that the same user runs, says in a box why it ends.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QWidget>
#include <string_view>

#include "events/folder_claim.h"

namespace varnholt {

inline constexpr std::string_view kLocalServerContact = "local-server";

// The running copy's side: listens while it lives, and brings `main_window` to the front at
// each call.
class SecondStartListener : public QObject {
 public:
  SecondStartListener(const FolderLock& lock, QWidget& main_window);

 private:
  void ComeToTheFront();

  QWidget& main_window_;
  QLocalServer server_;
};

// Calls the running copy, or says in a box that it holds its folder, the box's text ending in
// `after`, or that the folder cannot be guarded (RunningCopy::unguarded). True when the running
// copy was called.
bool MeetRunningCopy(const RunningCopy& copy, std::string_view after);

// The second start's side: calls the running copy, or says in a box why this start ends. Gives
// the exit code: 0 when the running copy was called, else 1.
inline int EndSecondStart(const RunningCopy& copy) {
  return MeetRunningCopy(copy, kAlreadyRunningAfter) ? 0 : 1;
}

}  // namespace varnholt
