#include "qt/end_requests.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QGuiApplication>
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

}  // namespace

EndRequests::EndRequests(QWidget& main_window) : main_window_(main_window) {
  std::array<int, 2> ends{};
  if (::pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK) == 0) {
    signal_pipe_write = ends[1];
    notifier_ = std::make_unique<QSocketNotifier>(ends[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this, read_end = ends[0]] {
      std::array<char, 64> bytes{};
      while (::read(read_end, bytes.data(), bytes.size()) > 0) {
      }
      main_window_.close();
    });
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal_number : kEndSignals) ::sigaction(signal_number, &action, nullptr);
  }
  connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
          [this](QSessionManager& manager) { SessionEnds(manager); });
}

EndRequests::~EndRequests() {
  for (const int signal_number : kEndSignals) ::signal(signal_number, SIG_DFL);
  if (notifier_) {
    ::close(static_cast<int>(notifier_->socket()));
    ::close(signal_pipe_write);
    signal_pipe_write = -1;
  }
}

void EndRequests::SessionEnds(QSessionManager& manager) {
  if (!main_window_.close()) manager.cancel();
}

}  // namespace varnholt
