// Requests to end the program from outside its windows: the signals SIGTERM, SIGHUP and SIGINT,
// and the desktop session's end. Each ends the session (SessionEnd): whatever box is up is
// closed, the close sequence saves what it can, and the event loop ends, all through the event
// loop and never inside a signal handler. A request that comes before the main loop runs ends the
// program as soon as it does. Once that close has run, the signals are ignored: the program ends
// with exit code 0 however many more come.
#pragma once

#include <QObject>
#include <QSessionManager>
#include <QSocketNotifier>
#include <memory>

#include "events/session_end.h"
#include "qt/program_windows.h"

namespace varnholt {

class EndRequests : public QObject {
 public:
  explicit EndRequests(ProgramWindows& windows);
  ~EndRequests() override;

  // Runs the main event loop until the program is to end; gives its exit code.
  int RunMainLoop();

 private:
  // The session ends: the boxes close, and the program ends now or once its main loop runs.
  void Request();
  // Saves what can be saved, hides the windows and ends every event loop.
  void End();

  ProgramWindows& windows_;
  SessionEnd session_;
  bool ended_ = false;  // the close ran: later signals no longer end the program
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace varnholt
