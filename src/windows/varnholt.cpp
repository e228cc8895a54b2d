/*
 * Ties the main window's buttons, menu and two timers to one read cycle. Activation, the read
 * button and Timer1 each start a read with the parts gathered by Context, and a completed read
 * arms Timer2, whose tick disarms it and runs the erase. Closing saves the rank table and the
 * archive and writes the report.
 */
#include "windows/varnholt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>

#include "core/auto_erase.h"
#include "core/mission_report.h"
#include "core/rank_table.h"
#include "windows/activation.h"
#include "windows/error_box.h"
#include "windows/fonts.h"

namespace varnholt {
namespace {

constexpr int kFiveMinutes = 300000;
constexpr int kEraseDelay = 10000;

struct IntervalItem {
  // A pointer to member, through which BuildMenu stores each new action in its own field of the
  // form.
  QAction* TForm1::*item;
  const char* caption;
  int interval_ms;
  const char* label;
};

constexpr std::array<IntervalItem, 6> kIntervalItems = {{
    {&TForm1::N30sec1, "30 sec", 30000, "Reads every 30 sec"},
    {&TForm1::N1min1, "1 min", 60000, "Reads every minute"},
    {&TForm1::N2min1, "2 min", 120000, "Reads every 2 minutes"},
    {&TForm1::N5min1, "5 min", kFiveMinutes, "Reads every 5 minutes"},
    {&TForm1::N10min1, "10 min", 600000, "Reads every 10 minutes"},
    {&TForm1::N20min1, "20 min", 1200000, "Reads every 20 minutes"},
}};

}  // namespace

// Both timers count from here on, so Timer2 ticks once after ten seconds even if no read has
// completed.
TForm1::TForm1(std::filesystem::path folder, TimeSource time)
    : folder_(std::move(folder)),
      time_(std::move(time)),
      ReadBut(new QPushButton(QStringLiteral("Read Hs.dat"), this)),
      Scores(new QPushButton(QStringLiteral("Scores"), this)),
      Label1(new QLabel(QStringLiteral("Reads  every 5 minutes"), this)),
      Memo1(new MemoBox(this)),
      PopupMenu1(new QMenu(this)),
      Timer1(kFiveMinutes, [this] { Timer1Timer(); }),
      Timer2(kEraseDelay, [this] { Timer2Timer(); }) {
  setWindowTitle(QStringLiteral("Varnholt"));
  setToolTip(QStringLiteral("Right click for options"));
  setFont(FixedPitchFont());
  ReadBut->setGeometry(8, 8, 113, 25);
  Scores->setGeometry(128, 8, 75, 25);
  Label1->setGeometry(208, 8, 209, 25);
  Memo1->setGeometry(8, 40, 409, 401);
  setTabOrder(Memo1, ReadBut);
  setTabOrder(ReadBut, Scores);
  connect(ReadBut, &QPushButton::clicked, this, [this] { Guarded([this] { ReadButClick(); }); });
  connect(Scores, &QPushButton::clicked, this, [this] { ScoresClick(); });
  BuildMenu();
  Timer1.Tag = 1;
  move(8, 1);
  resize(425, 451);
  ActivationTracker::Instance().Register(this, [this] { Guarded([this] { FormActivate(); }); });
  Guarded([this] { FormCreate(); });
}

void TForm1::BuildMenu() {
  auto* group = new QActionGroup(this);
  for (const IntervalItem& entry : kIntervalItems) {
    QAction* item = PopupMenu1->addAction(QString::fromLatin1(entry.caption));
    item->setCheckable(true);
    group->addAction(item);
    this->*entry.item = item;
    // Capturing entry by reference holds because kIntervalItems lives as long as the program.
    connect(item, &QAction::triggered, this, [this, item, &entry] {
      ChooseInterval(item, entry.interval_ms, QString::fromLatin1(entry.label));
    });
  }
  // Setting the check does not emit triggered, so ChooseInterval does not run; Timer1 already has
  // this interval.
  N5min1->setChecked(true);
  N1 = PopupMenu1->addSeparator();
  AutoErase1 = PopupMenu1->addAction(QStringLiteral("Auto Erase"));
  AutoErase1->setCheckable(true);
  AutoErase1->setChecked(true);
}

// Form2 must have been set by SetForm2. FormCreate runs before that, in the constructor, and so
// does without this.
ReadContext TForm1::Context() {
  return {folder_, data_, *Memo1, Form2->Archive(), time_};
}

void TForm1::FormCreate() {
  data_ = StartingProgramData(time_);
  LoadRankTable(folder_, data_.Ranks, *Memo1);
}

void TForm1::FormActivate() {
  // If Timer2 is already counting, this leaves its count as it is.
  if (ReadHighScores(Context()) == ReadResult::kCompleted) Timer2.SetEnabled(true);
}

void TForm1::FormResize() {
  Memo1->resize(std::max(0, width() - 16), std::max(0, height() - Memo1->y() - 10));
}

// Duplicates go first, so that the saved archive and the report both lack them. An exception skips
// the remaining steps.
bool TForm1::FormCloseQuery() {
  SaveRankTable(folder_, data_.Ranks, *Memo1);
  RemoveDuplicateLines(Form2->Archive());
  SaveArchive(folder_, Form2->Archive());
  WriteMissionReport(folder_, Form2->Archive());
  return true;
}

void TForm1::ReadButClick() {
  // The qualifier is needed, as the member of the same name hides the free function.
  if (varnholt::ReadButClick(Context(), Timer1.Tag) == ReadResult::kCompleted) {
    Timer2.SetEnabled(true);
  }
}

void TForm1::ScoresClick() {
  Form2->show();
  Form2->raise();
  Form2->activateWindow();
}

void TForm1::Timer1Timer() {
  Guarded([this] {
    ReadButClick();
    // Reached only if the read raised no error. The first tick reads with Tag 1, the next with 2;
    // the button uses the current value without changing it.
    ++Timer1.Tag;
  });
}

void TForm1::Timer2Timer() {
  Timer2.SetEnabled(false);  // every tick ends disarmed, also one whose error box is still open
  Guarded([this] { EraseFifthSlot(Context(), AutoErase1->isChecked()); });
}

void TForm1::ChooseInterval(QAction* item, int interval_ms, const QString& label) {
  item->setChecked(true);
  // Choosing the interval already in use does not restart the count.
  Timer1.SetInterval(interval_ms);
  Label1->setText(label);
  Timer1.SetEnabled(true);
}

void TForm1::closeEvent(QCloseEvent* event) {
  // Stays false if FormCloseQuery throws, so a failed save keeps the window open.
  bool may_close = false;
  Guarded([&] { may_close = FormCloseQuery(); });
  if (!may_close) {
    event->ignore();
    return;
  }
  event->accept();
  QCoreApplication::quit();
}

void TForm1::contextMenuEvent(QContextMenuEvent* event) {
  PopupMenu1->popup(event->globalPos());
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}

}  // namespace varnholt
