#include "qt/second_start.h"

#include <sys/socket.h>

#include <QCoreApplication>
#include <QLocalSocket>
#include <QMessageBox>
#include <cstdio>

#include "qt/shown_path.h"
#include "runtime/file.h"

namespace varnholt {
namespace {

constexpr int kConnectTimeoutMs = 2000;

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// True when the process at the other end of the connected socket is a copy of this program that
// this user runs: the system tells who made the connection's other end.
bool CallsThisProgram(const QLocalSocket& call) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(static_cast<int>(call.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer,
                      &size) == 0 &&
         IsThisProgramOfThisUser(static_cast<int>(peer.pid));
}

// Calls the running copy at the address it published; false when no copy of this program
// answers there.
bool CallRunningCopy(const RunningCopy& copy) {
  const auto name = copy.AddressOf(kLocalServerContact);
  if (!name) return false;
  QLocalSocket call;
  call.connectToServer(QString::fromStdString(*name));
  return call.waitForConnected(kConnectTimeoutMs) && CallsThisProgram(call);
}

}  // namespace

SecondStartListener::SecondStartListener(const FolderLock& lock, QWidget& main_window)
    : main_window_(main_window) {
  const QString name = "varnholt-" + QString::number(QCoreApplication::applicationPid());
  QLocalServer::removeServer(name);  // the socket of a killed process of the same number
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_.listen(name)) return;
  connect(&server_, &QLocalServer::newConnection, this, [this] { ComeToTheFront(); });
  PublishContact(lock, kLocalServerContact, name.toStdString());
}

void SecondStartListener::ComeToTheFront() {
  while (QLocalSocket* call = server_.nextPendingConnection()) call->deleteLater();
  main_window_.setWindowState(main_window_.windowState() & ~Qt::WindowMinimized);
  main_window_.show();
  main_window_.raise();
  main_window_.activateWindow();
}

// The box's text is printed too, for a start from a terminal.
bool MeetRunningCopy(const RunningCopy& copy, std::string_view after) {
  if (!copy.unguarded && CallRunningCopy(copy)) return true;
  const auto [before, rest] = HeldFolderText(copy, after);
  const QString text = Utf8(before) + ShownPath(copy.folder) + Utf8(rest);
  std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  std::fflush(stderr);
  QMessageBox::information(nullptr, Utf8(kAlreadyRunningTitle), text);
  return false;
}

}  // namespace varnholt
