/*
 * Prints the message, then decides whether a box must repeat it: only for a failure, when the
 * error output is no terminal and a screen is there. The exit code passes through unchanged.
 */
#include "qt/immediate_exit.h"

#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "events/error_guard.h"

namespace varnholt {
namespace {

// A box shows only on a screen: not on the platforms that draw nowhere, nor without a display.
bool ScreenAvailable() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform != nullptr && (std::string_view(platform).starts_with("offscreen") ||
                              std::string_view(platform).starts_with("minimal"))) {
    return false;
  }
  return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

}  // namespace

int ReportImmediateExit(const ImmediateExit& exit, int& argc, char** argv) {
  std::fputs(exit.Printed().c_str(), exit.code == 0 ? stdout : stderr);
  if (exit.code != 0 && ::isatty(STDERR_FILENO) == 0 && ScreenAvailable()) {
    // Made only after the screen check, because Qt ends the process when it can't reach a display.
    const QApplication application(argc, argv);
    ShowCommandLineBox(exit);
  }
  return exit.code;
}

void ShowCommandLineBox(const ImmediateExit& exit) {
  QMessageBox box(
      QMessageBox::Critical,
      QString::fromStdString(ProgramTitle(QCoreApplication::applicationFilePath().toStdString())),
      QString::fromStdString(exit.text), QMessageBox::Ok);
  // Escaping keeps angle brackets in the usage from being read as tags, and the pre element keeps
  // its line breaks and spacing.
  box.setInformativeText("<pre>" + QString::fromStdString(exit.usage).toHtmlEscaped() + "</pre>");
  box.exec();
}

}  // namespace varnholt
