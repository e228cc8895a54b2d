// The error box on the toolkit's message box.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "events/controls.h"

namespace varnholt {

class QtErrorBox : public ErrorBox {
 public:
  void SetMainWindow(QWidget* main_window) { main_window_ = main_window; }
  // A message box with a stop icon and an OK button, titled with the program's title, that
  // belongs to the active window of the program or else to the main window.
  void Show(std::string_view text) override;

 private:
  QWidget* main_window_ = nullptr;
};

// Replaces every error box, e.g. by a recorder; an empty function restores the box.
using ErrorBoxHandler = std::function<void(const QString& title, const QString& text)>;
void SetErrorBoxHandler(ErrorBoxHandler handler);

}  // namespace varnholt
