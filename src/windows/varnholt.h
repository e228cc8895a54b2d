// The main window: the read button, the button for the archive window, the label that names the
// read interval, the text box with the last read, the menu of read intervals and the erase
// switch, and the two timers of the timed reads and of the erase.
#pragma once

#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QWidget>
#include <filesystem>

#include "core/program_data.h"
#include "core/read_cycle.h"
#include "core/time_text.h"
#include "windows/gamesav2.h"
#include "windows/memo_box.h"
#include "windows/timer.h"

namespace varnholt {

class TForm1 : public QWidget {
  std::filesystem::path folder_;
  TimeSource time_;
  ProgramData data_;  // the program-wide data

 public:
  // Creates the window and runs its FormCreate; `time` stands for the clock and the locale.
  TForm1(std::filesystem::path folder, TimeSource time);

  // The archive window, created after this one.
  void SetForm2(TForm2& form2) { Form2 = &form2; }

  const ProgramData& Data() const { return data_; }

  void FormCreate();
  void FormActivate();
  void FormResize();
  bool FormCloseQuery();  // true when the window may close
  void ReadButClick();
  void ScoresClick();
  void Timer1Timer();
  void Timer2Timer();

  QPushButton* const ReadBut;
  QPushButton* const Scores;
  QLabel* const Label1;
  MemoBox* const Memo1;
  QMenu* const PopupMenu1;
  QAction* N30sec1 = nullptr;
  QAction* N1min1 = nullptr;
  QAction* N2min1 = nullptr;
  QAction* N5min1 = nullptr;
  QAction* N10min1 = nullptr;
  QAction* N20min1 = nullptr;
  QAction* N1 = nullptr;          // the separator
  QAction* AutoErase1 = nullptr;  // the erase switch: its check mark turns over at each choice
  Timer Timer1;
  Timer Timer2;
  TForm2* Form2 = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  ReadContext Context();
  void BuildMenu();
  void ChooseInterval(QAction* item, int interval_ms, const QString& label);
};

}  // namespace varnholt
