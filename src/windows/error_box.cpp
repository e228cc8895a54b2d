#include "windows/error_box.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

#include "windows/windows1252.h"

namespace varnholt {
namespace {

ErrorBoxHandler& Handler() {
  static ErrorBoxHandler handler;
  return handler;
}

}  // namespace

QString ProgramTitle() {
  const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  const QString stem = name.left(name.indexOf('.')).toLower();
  return stem.left(1).toUpper() + stem.mid(1);
}

void SetErrorBoxHandler(ErrorBoxHandler handler) {
  Handler() = std::move(handler);
}

QString ErrorBoxText(const std::exception& error) {
  return FromWindows1252(error.what()) + QLatin1Char('.');
}

void ShowErrorBox(const QString& text) {
  if (Handler()) {
    Handler()(ProgramTitle(), text);
    return;
  }
  // The box waits for the user while the timers go on; an error that repeats meanwhile, such
  // as a timed read failing again, does not pile up a second box with the same text.
  static QStringList shown;
  if (shown.contains(text)) return;
  shown << text;
  QMessageBox::critical(nullptr, ProgramTitle(), text, QMessageBox::Ok);
  shown.removeOne(text);
}

}  // namespace varnholt
