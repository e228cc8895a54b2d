#include "qt/end_requests.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <array>

namespace varnholt {
namespace {

constexpr std::array kEndSignals = {SIGTERM, SIGHUP, SIGINT};

// The signal handler's end of a pipe that the event loop watches.
int signal_pipe_write = -1;

void NoteSignal(int) {
  const int saved_errno = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t ignored = ::write(signal_pipe_write, &byte, 1);
  errno = saved_errno;
}

// Closes every box that is up, the dialogs inside others too: each one's own event loop ends,
// and the code that opened it goes on as after a click on Cancel.
void CloseBoxes() {
  QList<QPointer<QDialog>> boxes;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QDialog*>(window);
    if (box != nullptr && box->isVisible()) boxes.append(box);
  }
  for (const QPointer<QDialog>& box : boxes) {
    if (box) box->reject();
  }
}

}  // namespace

EndRequests::EndRequests(ProgramWindows& windows)
    : windows_(windows), session_(windows.Form1.Events(), windows.guard) {
  std::array<int, 2> ends{};
  if (::pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK) == 0) {
    signal_pipe_write = ends[1];
    notifier_ = std::make_unique<QSocketNotifier>(ends[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this, read_end = ends[0]] {
      std::array<char, 64> bytes{};
      while (::read(read_end, bytes.data(), bytes.size()) > 0) {
      }
      Request();
    });
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal_number : kEndSignals) ::sigaction(signal_number, &action, nullptr);
  }
  connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
          [this](QSessionManager&) { Request(); });
}

EndRequests::~EndRequests() {
  for (const int signal_number : kEndSignals) ::signal(signal_number, ended_ ? SIG_IGN : SIG_DFL);
  if (notifier_) {
    ::close(static_cast<int>(notifier_->socket()));
    ::close(signal_pipe_write);
    signal_pipe_write = -1;
  }
}

// The end is posted, not run here: the boxes closed end their loops first, and no work holds up
// the handler of a signal's notice.
void EndRequests::Request() {
  const bool now = session_.Request();
  CloseBoxes();
  if (now) QTimer::singleShot(0, this, [this] { End(); });
}

// Posted right before the loop runs, so that a nested loop of the start never runs it.
int EndRequests::RunMainLoop() {
  QTimer::singleShot(0, this, [this] {
    if (session_.LoopStarts()) End();
  });
  return QApplication::exec();
}

void EndRequests::End() {
  session_.Save();
  ended_ = true;
  windows_.Form2.hide();
  windows_.Form1.hide();
  QCoreApplication::exit(0);  // every loop, a box's too
}

}  // namespace varnholt
