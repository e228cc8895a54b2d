/*
 * Shows an error text under the program's title, in a message box or through the handler that
 * replaces it.
 */
#include "qt/error_box.h"

#include <QApplication>
#include <QMessageBox>

#include "events/error_guard.h"
#include "qt/windows1252.h"

namespace varnholt {
namespace {

ErrorBoxHandler& Handler() {
  static ErrorBoxHandler handler;
  return handler;
}

}  // namespace

void SetErrorBoxHandler(ErrorBoxHandler handler) {
  Handler() = std::move(handler);
}

void QtErrorBox::Show(std::string_view text) {
  const QString title =
      QString::fromStdString(ProgramTitle(QApplication::applicationFilePath().toStdString()));
  if (Handler()) {
    Handler()(title, FromWindows1252(text));
    return;
  }
  // No window of the program may be active; the main window is then the parent, or none if
  // SetMainWindow has not been called.
  QWidget* const active = QApplication::activeWindow();
  QMessageBox::critical(active != nullptr ? active : main_window_, title, FromWindows1252(text),
                        QMessageBox::Ok);
}

}  // namespace varnholt
