// The program's two windows on a game folder's session. Both exist, and know each other, before
// the program's start runs their creation steps, the main window's first, so no event ever finds
// one missing; the session is made before them and outlives them.
#pragma once

#include "core/time_text.h"
#include "events/activation.h"
#include "events/error_guard.h"
#include "events/program.h"
#include "events/session.h"
#include "runtime/user_folders.h"
#include "win32/error_box.h"
#include "win32/gamesav2.h"
#include "win32/varnholt.h"

namespace varnholt {

struct ProgramWindows {
  ProgramWindows(GameFolders folders, TimeSource time)
      : session(std::move(folders), std::move(time), ProgramDataFolder()),
        Form2(session, guard, activation),
        Form1(session, Form2, guard, activation) {
    box.SetMainWindow(Form1.hwnd());
    Form2.SetOwner(Form1.hwnd());
  }

  // Runs the start: the creation steps of both windows (StartProgram).
  void Start() { StartProgram(session.folders.files, Form1.Events(), Form2.Events()); }

  // Shows the main window as the active window, which runs its first read; or, `minimized` as
  // at log-in, minimised with the first read done all the same.
  void Show(bool minimized = false) {
    if (minimized) {
      Form1.ShowMinimizedWithFirstRead();
      return;
    }
    ::ShowWindow(Form1.hwnd(), SW_SHOWNORMAL);
    ::SetForegroundWindow(Form1.hwnd());
  }

  // Hands the messages of the thread to the windows until the program is to end: a quit request,
  // or the session's end (TForm1::Ended), even one that came before the loop.
  int RunMessageLoop();
  // Hands a message of the keyboard to the dialog manager of the active window when it is one of
  // the program's: Tab, Enter, Space and the arrow keys move between the controls and press
  // buttons. False when the message is still to be dispatched.
  bool TakeDialogKey(MSG& message) const;

  Session session;
  MessageErrorBox box;
  ErrorGuard guard{box};
  ActivationRule activation;
  TForm2 Form2;
  TForm1 Form1;
};

}  // namespace varnholt
