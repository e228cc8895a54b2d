// Requests to end the program from outside its windows: the signals SIGTERM, SIGHUP and SIGINT,
// and the desktop session's end. Each closes the main window through the event loop, exactly
// as a click on its close box, so the close sequence saves everything first; never inside a
// signal handler.
#pragma once

#include <QObject>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QWidget>
#include <memory>

namespace varnholt {

class EndRequests : public QObject {
 public:
  explicit EndRequests(QWidget& main_window);
  ~EndRequests() override;

  // The desktop session is ending: close the main window, or ask the session to wait when the
  // close sequence failed.
  void SessionEnds(QSessionManager& manager);

 private:
  QWidget& main_window_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace varnholt
