// The main window: the read button, the button for the archive window, the label that names the
// read interval, the text box with the last read, the menu of read intervals and the erase
// switch, and the two timers of the timed reads and of the erase.
#pragma once

#include <filesystem>
#include <functional>

#include "events/activation.h"
#include "events/main_menu.h"
#include "events/main_window.h"
#include "events/session_end.h"
#include "win32/controls.h"
#include "win32/folder_watch_device.h"
#include "win32/gamesav2.h"
#include "win32/popup_menu.h"
#include "win32/run_key_entry.h"
#include "win32/shell_browser.h"
#include "win32/take_in_boxes.h"
#include "win32/window.h"

namespace varnholt {

class TForm1 : public Window {
 public:
  // Builds the window; its creation steps run with the program's start (StartProgram).
  // Works on the `session`, which outlives the window, as does `form2`.
  TForm1(Session& session, TForm2& form2, ErrorGuard& guard, ActivationRule& activation);
  ~TForm1() override;

  MainWindow& Events() { return events_; }
  // Shows the window minimised, with the first read that its first showing does.
  void ShowMinimizedWithFirstRead();
  // The hint's tooltip control, made once the first read is shown; none before.
  HWND hint() const { return hint_; }
  // What "Game folder..." does; true when the program leaves the folder, which hides both
  // windows and ends the message loop. Nothing until it is set.
  void OnGameFolderClick(std::function<bool()> on_click) {
    game_folder_click_ = std::move(on_click);
  }

  // The main loop starts: a session that ended before ends the program now.
  void MainLoopStarts();
  // The session ended and the program is to end: the main loop stops.
  bool Ended() const { return ended_; }

  // In the tab order.
  Memo Memo1;
  Button ReadBut;
  Button Scores;
  Label Label1;
  WindowTimer Timer1;
  WindowTimer Timer2;
  ShellBrowser Browser1;
  WindowSteps JournalSteps;
  WindowTimer QuietTimer;     // the reads that wait for "hs.dat" to be quiet
  FolderWatch HsFolderWatch;  // the changes of "hs.dat"

 private:
  MainWindow events_;
  RunKeyEntry log_in_entry_;  // what "Start at log-in" turns on and off
  Win32TakeInBoxes take_in_boxes_;

 public:
  PopupMenu PopupMenu1;

 protected:
  std::optional<LRESULT> Handle(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  // Windows' log-off or shut-down: whatever box is up closes, and the program ends now or once
  // its main loop runs (SessionEnd).
  void SessionEnds();
  // Saves what can be saved, hides the windows and stops the main loop.
  void EndProgram();
  void OpenMenu(LPARAM where) const;
  // True for a close request of the window manager that is meant for the active archive window
  // (WM_MOUSEACTIVATE's `activation`).
  bool IsCloseKeyOfTheArchiveWindow(LPARAM activation) const;
  void FormActivate();
  void GameFolderClick();

  TForm2& form2_;
  ActivationRule& activation_;
  HWND hint_ = nullptr;
  SessionEnd session_end_;
  bool ended_ = false;
  bool first_read_shown_posted_ = false;
  std::function<bool()> game_folder_click_;
};

}  // namespace varnholt
