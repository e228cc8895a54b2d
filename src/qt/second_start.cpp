#include "qt/second_start.h"

#include <QCoreApplication>
#include <QLocalSocket>
#include <QMessageBox>

#include "qt/shown_path.h"

namespace varnholt {
namespace {

constexpr int kConnectTimeoutMs = 2000;

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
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

bool MeetRunningCopy(const RunningCopy& copy, std::string_view after) {
  if (const auto name = copy.AddressOf(kLocalServerContact)) {
    QLocalSocket call;
    call.connectToServer(QString::fromStdString(*name));
    if (call.waitForConnected(kConnectTimeoutMs)) return true;
  }
  const QString text = Utf8(kAlreadyRunningBefore) + ShownPath(copy.folder) + Utf8(after);
  QMessageBox::information(nullptr, Utf8(kAlreadyRunningTitle), text);
  return false;
}

}  // namespace varnholt
