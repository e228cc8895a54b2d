// The main window: the read button, the button for the archive window, the label that names the
// read interval, the text box with the last read, the menu of read intervals and the erase
// switch, and the two timers of the timed reads and of the erase.
#pragma once

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <vector>

#include "events/log_in_start.h"
#include "events/main_menu.h"
#include "events/main_window.h"
#include "qt/desktop_browser.h"
#include "qt/folder_watch_device.h"
#include "qt/gamesav2.h"
#include "qt/take_in_boxes.h"
#include "qt/text_controls.h"
#include "qt/timer_device.h"

namespace varnholt {

class TForm1 : public QWidget {
 public:
  // Builds the window; its creation steps run with the program's start (StartProgram).
  // Works on the `session`, which outlives the window, as does `form2`.
  TForm1(Session& session, TForm2& form2, ErrorGuard& guard);

  MainWindow& Events() { return events_; }
  // Shows the window minimised, with the first read that its first showing does.
  void ShowMinimizedWithFirstRead();
  // What "Game folder..." does; true when the program leaves the folder, which hides both
  // windows and ends the event loop. Nothing until it is set.
  void OnGameFolderClick(std::function<bool()> on_click) {
    game_folder_click_ = std::move(on_click);
  }

  // In the tab order.
  MemoBox* const Memo1;
  QPushButton* const ReadBut;
  QPushButton* const Scores;
  CaptionLabel* const Label1;
  QMenu* const PopupMenu1;
  QAction* N30sec1 = nullptr;
  QAction* N1min1 = nullptr;
  QAction* N2min1 = nullptr;
  QAction* N5min1 = nullptr;
  QAction* N10min1 = nullptr;
  QAction* N20min1 = nullptr;
  QAction* N1 = nullptr;  // the separator
  QAction* AutoErase1 = nullptr;
  QAction* Statistics1 = nullptr;
  QAction* TakeInScores1 = nullptr;
  QAction* GameFolder1 = nullptr;
  QAction* StartAtLogIn1 = nullptr;  // the check item "Start at log-in"
  QtTimerDevice Timer1;
  QtTimerDevice Timer2;
  DesktopBrowser Browser1;
  QtStepDevice JournalSteps;
  QtTimerDevice QuietTimer;     // the reads that wait for "hs.dat" to be quiet
  QtFolderWatch HsFolderWatch;  // the changes of "hs.dat"

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;  // the menu key and Shift+F10
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildMenu();
  void ShowMenuState();
  void ScoresClick();
  void FormActivate();
  void GameFolderClick();
  void PostJournalCompletion();

  TForm2& form2_;
  ErrorGuard& guard_;
  MainWindow events_;
  XdgAutostartEntry log_in_entry_;
  QtTakeInBoxes take_in_boxes_{*this};
  const std::vector<MenuItem> menu_ =
      MainMenu(events_, log_in_entry_, guard_, take_in_boxes_, [this] { GameFolderClick(); });
  bool first_read_done_ = false;
  bool journal_completion_posted_ = false;
  std::function<bool()> game_folder_click_;
};

}  // namespace varnholt
