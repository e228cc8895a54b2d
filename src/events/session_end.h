// The end of the desktop session: a signal (SIGTERM, SIGHUP), the session manager, or Windows'
// log-off or shut-down. Unlike a click on the close box, it ends the program within moments
// whatever box is up: the front end closes its boxes, and the close sequence runs once, its
// errors shown in no box (MainWindow::SessionEnds). A request that comes before the main loop
// runs, as one during a box of the start, waits for the loop, so that the close sequence finds the
// whole program started.
#pragma once

#include "events/error_guard.h"
#include "events/main_window.h"

namespace varnholt {

class SessionEnd {
 public:
  SessionEnd(MainWindow& form1, ErrorGuard& guard) : form1_(form1), guard_(guard) {}

  // The session ends: from now on no error box shows. True when the program is to end now, its
  // main loop running; else it ends once the loop starts.
  bool Request();
  // The main loop starts: true when the session ended before, so that the program is to end now.
  bool LoopStarts();
  // Saves what can be saved, the first time only (MainWindow::SessionEnds).
  void Save();

 private:
  MainWindow& form1_;
  ErrorGuard& guard_;
  bool requested_ = false;
  bool loop_running_ = false;
  bool saved_ = false;
};

}  // namespace varnholt
