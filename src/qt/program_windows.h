// The program's two windows on a game folder's session. Both exist, and know each other, before
// the program's start runs their creation steps, the main window's first, so no event ever finds
// one missing; the session is made before them and outlives them.
#pragma once

#include "core/time_text.h"
#include "events/error_guard.h"
#include "events/program.h"
#include "events/session.h"
#include "qt/accessible_roles.h"
#include "qt/error_box.h"
#include "qt/gamesav2.h"
#include "qt/program_identity.h"
#include "qt/varnholt.h"
#include "runtime/user_folders.h"

namespace varnholt {

struct ProgramWindows {
  ProgramWindows(GameFolders folders, TimeSource time)
      : session(std::move(folders), std::move(time), ProgramDataFolder()),
        Form2(session, guard),
        Form1(session, Form2, guard) {
    box.SetMainWindow(&Form1);
    Form2.SetOwner(Form1);
    MarkDesktopEntry(Form1);
    MarkDesktopEntry(Form2);
    InstallAccessibleRoles();
  }

  // Runs the start: the creation steps of both windows (StartProgram).
  void Start() { StartProgram(session.folders.files, Form1.Events(), Form2.Events()); }

  // Shows the main window and makes it the active window, which runs its first read also where
  // no window manager activates it; or, `minimized` as at log-in, minimised with the first read
  // done all the same.
  void Show(bool minimized = false) {
    if (minimized) {
      Form1.ShowMinimizedWithFirstRead();
      return;
    }
    Form1.show();
    Form1.activateWindow();
  }

  Session session;
  QtErrorBox box;
  ErrorGuard guard{box};
  TForm2 Form2;
  TForm1 Form1;
};

}  // namespace varnholt
