// Fixtures of the window tests: the error box replaced by a recorder, a fixed clock, and the
// program's two windows started in a game folder of their own.
#pragma once

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "core/score_archive.h"
#include "event_fixtures.h"
#include "qt/program_windows.h"

namespace varnholt::testing {

// Records the error boxes shown while it lives, instead of showing them.
class ErrorBoxRecorder {
 public:
  ErrorBoxRecorder();
  ~ErrorBoxRecorder();
  ErrorBoxRecorder(const ErrorBoxRecorder&) = delete;
  ErrorBoxRecorder& operator=(const ErrorBoxRecorder&) = delete;

  QStringList texts;
  QStringList titles;
};

// The program's windows created in a game folder of the given files, as the program starts
// them (both windows, then their creation steps), with the fixed clock and with its error boxes
// recorded; nothing is shown yet.
struct StartedProgram {
  explicit StartedProgram(const std::vector<NamedFile>& files = {});

  // Shows the main window and waits until its first read has written the 21 lines of a read of
  // a whole "hs.dat"; false when they do not come.
  bool ShowAndWaitForTheFirstRead();

  TempFolder folder;
  ErrorBoxRecorder errors;
  ProgramWindows windows;
  TForm1& Form1 = windows.Form1;
  TForm2& Form2 = windows.Form2;
};

// Acts on the next modal widget of type T once it shows, from the event loop that waits for it.
template <typename T>
void OnNextModal(std::function<void(T&)> act) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    auto* widget = dynamic_cast<T*>(QApplication::activeModalWidget());
    if (widget == nullptr || !widget->isVisible()) return;
    timer->deleteLater();
    timer->stop();
    act(*widget);
  });
  timer->start(10);
}

// The archive's items in their order.
QStringList ArchiveItems(const ArchiveList& archive);

}  // namespace varnholt::testing
