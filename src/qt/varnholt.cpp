#include "qt/varnholt.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QStandardPaths>
#include <QTimer>
#include <array>
#include <utility>

#include "qt/activation.h"
#include "qt/design.h"
#include "qt/windows1252.h"

namespace varnholt {
namespace {

// The actions in the order of the menu's items (MainMenu).
constexpr std::array<QAction * TForm1::*, kMainMenuSize> kMenuActions = {
    &TForm1::N30sec1,     &TForm1::N1min1,        &TForm1::N2min1,      &TForm1::N5min1,
    &TForm1::N10min1,     &TForm1::N20min1,       &TForm1::N1,          &TForm1::AutoErase1,
    &TForm1::Statistics1, &TForm1::TakeInScores1, &TForm1::GameFolder1, &TForm1::StartAtLogIn1,
};

QString Text(std::string_view text) {
  return FromWindows1252(text);
}

// Where a menu opened from the keyboard opens: below the text cursor of the focused control, or
// below the focused control.
QPoint KeyboardMenuPoint(const QWidget& focused) {
  if (focused.testAttribute(Qt::WA_InputMethodEnabled)) {
    const QRect cursor = focused.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    return focused.mapToGlobal(cursor.bottomLeft());
  }
  return focused.mapToGlobal(focused.rect().bottomLeft());
}

// The autostart entry of this program, in the user's configuration folder.
XdgAutostartEntry AutostartEntry() {
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return {QFile::encodeName(config).toStdString(),
          QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString()};
}

}  // namespace

TForm1::TForm1(Session& session, TForm2& form2, ErrorGuard& guard)
    : Memo1(new MemoBox(this)),
      ReadBut(new QPushButton(QStringLiteral("&Read Hs.dat"), this)),
      Scores(new QPushButton(QStringLiteral("&Scores"), this)),
      Label1(new CaptionLabel(kIntervalAtStart, this)),
      PopupMenu1(new QMenu(this)),
      Timer1([this] { events_.Timer1Timer(); }),
      Timer2([this] { events_.Timer2Timer(); }),
      JournalSteps([this] { events_.JournalStep(); }),
      QuietTimer([this] { events_.QuietTimerTick(); }),
      HsFolderWatch([this] { events_.HsChanged(); },
                    [this](std::string_view why) { events_.WatchLost(why); }),
      form2_(form2),
      guard_(guard),
      events_(session,
              {*Memo1, *Label1, Timer1, Timer2, Browser1, JournalSteps, QuietTimer, HsFolderWatch},
              guard),
      log_in_entry_(AutostartEntry()) {
  setWindowTitle(Text(kMainWindowTitle));
  setToolTip(Text(kMainWindowHint));
  setFont(FixedPitchFont());
  SetGeometry(*ReadBut, kReadButRect);
  SetGeometry(*Scores, kScoresRect);
  SetGeometry(*Label1, kMainLabelRect);
  SetGeometry(*Memo1, kMemo1Rect);
  Memo1->setAccessibleName(Text(kMainWindowTitle));
  // Enter presses the focused button, which shows itself as the default one.
  ReadBut->setAutoDefault(true);
  Scores->setAutoDefault(true);
  connect(ReadBut, &QPushButton::clicked, this, [this] { events_.ReadButClick(); });
  connect(Scores, &QPushButton::clicked, this, [this] { ScoresClick(); });
  BuildMenu();
  move(kMainWindowRect.left, kMainWindowRect.top);
  resize(kMainWindowClient.width, kMainWindowClient.height);
  ActivationTracker::Instance().Register(this, [this] { FormActivate(); });
  Memo1->viewport()->installEventFilter(this);
}

void TForm1::FormActivate() {
  events_.FormActivate();
  first_read_done_ = true;
}

// A minimised window is not painted: the journal's work starts once the first read is done.
void TForm1::ShowMinimizedWithFirstRead() {
  showMinimized();
  FormActivate();
  PostJournalCompletion();
}

void TForm1::PostJournalCompletion() {
  if (std::exchange(journal_completion_posted_, true)) return;
  QTimer::singleShot(0, this, [this] { events_.CompleteJournal(); });
}

// The paint that shows the first read posts the start of the journal's work: a start never waits
// for it.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Memo1->viewport() && event->type() == QEvent::Paint && first_read_done_ &&
      !Memo1->HoldsLines()) {
    PostJournalCompletion();
  }
  return false;
}

void TForm1::BuildMenu() {
  auto* group = new QActionGroup(this);
  for (size_t i = 0; i < menu_.size(); ++i) {
    const MenuItem& item = menu_[i];
    QAction* action = item.kind == MenuItemKind::kSeparator
                          ? PopupMenu1->addSeparator()
                          : PopupMenu1->addAction(Text(item.caption));
    this->*kMenuActions[i] = action;
    action->setCheckable(item.is_marked != nullptr);
    if (item.kind == MenuItemKind::kRadio) group->addAction(action);
    if (!item.on_choose) continue;
    connect(action, &QAction::triggered, this, [this, i] {
      menu_[i].on_choose();
      ShowMenuState();
    });
  }
  connect(PopupMenu1, &QMenu::aboutToShow, this, [this] { ShowMenuState(); });
  ShowMenuState();
}

// The marks as things are: the autostart entry as the disk has it. A radio item is unmarked by
// the marking of another.
void TForm1::ShowMenuState() {
  for (size_t i = 0; i < menu_.size(); ++i) {
    const MenuItem& item = menu_[i];
    if (!item.is_marked) continue;
    const bool marked = item.is_marked();
    if (marked || item.kind == MenuItemKind::kCheck) (this->*kMenuActions[i])->setChecked(marked);
  }
}

void TForm1::ScoresClick() {
  form2_.show();
  form2_.raise();
  form2_.activateWindow();
}

void TForm1::GameFolderClick() {
  if (!game_folder_click_ || !game_folder_click_()) return;
  form2_.hide();
  hide();
  QCoreApplication::exit(0);
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (!events_.FormCloseQuery()) {
    event->ignore();
    return;
  }
  event->accept();
  // Ends the event loop alone: quit() would ask every window to close, the archive window too.
  QCoreApplication::exit(0);
}

void TForm1::contextMenuEvent(QContextMenuEvent* event) {
  PopupMenu1->popup(event->globalPos());
}

void TForm1::keyPressEvent(QKeyEvent* event) {
  const bool shift_f10 = event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier;
  if (event->key() != Qt::Key_Menu && !shift_f10) {
    QWidget::keyPressEvent(event);
    return;
  }
  const QWidget* focused = focusWidget();
  PopupMenu1->popup(KeyboardMenuPoint(focused != nullptr ? *focused : *this));
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const Size memo = FillBelow({width(), height()}, kMemo1Rect.top);
  Memo1->resize(memo.width, memo.height);
}

}  // namespace varnholt
