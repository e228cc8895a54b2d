// The error box: the platform's message box with the error's text, an OK button and the stop
// icon, titled with the program's title.
#pragma once

#include <windows.h>

#include <string>

#include "events/controls.h"

namespace varnholt {

// The box belongs to the program's window that is active when it opens, or else to the main
// window, and stays in front of it. The program's windows wait while the box is open; its
// timers go on.
class MessageErrorBox : public ErrorBox {
 public:
  void SetMainWindow(HWND main_window) { main_window_ = main_window; }
  void Show(std::string_view text) override;

 private:
  HWND main_window_ = nullptr;
};

// The title of the program's boxes (ProgramTitle of the program file).
std::wstring ProgramBoxTitle();

}  // namespace varnholt
