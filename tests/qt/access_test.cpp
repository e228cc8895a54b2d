// The Qt windows by keyboard and to screen readers: Tab moves through the main window's controls
// and Enter and Space press its buttons, Alt+R and Alt+S too, Esc hides the archive window and
// the first Down selects its first game; the accessibility layer reads the controls' names, each
// game of the list, the windows as frames and the menu's checkable items; the error box and the
// archive window belong to the program's windows; the archive window has room for its summary; the
// hint covers every control, and a menu opened from the keyboard opens at the focused control.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QHelpEvent>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include "events/layout.h"
#include "events/spoken_game.h"
#include "qt/error_box.h"
#include "window_fixtures.h"

namespace varnholt {

using testing::OneGameHsFile;
using testing::StartedProgram;

class AccessTest : public QObject {
  Q_OBJECT

 private slots:
  void TabMovesThroughTheControlsInTheirOrderAndWraps();
  void EnterAndSpacePressTheFocusedButton_data();
  void EnterAndSpacePressTheFocusedButton();
  void AccessKeysPressTheButtons();
  void EscHidesTheArchiveWindow();
  void FirstDownSelectsTheFirstGame();
  void ScreenReadersReadNamesAndGames();
  void WindowsAreFramesAndMenuItemsCheckable();
  void ErrorBoxBelongsToTheActiveWindow();
  void ArchiveWindowBelongsToTheMainWindow();
  void ArchiveWindowHasRoomForTheLongestSummary();
  void ArchiveWindowShownHasRoomForTheLongestSummary();
  void ListScrollsSidewaysToALongLine();
  void HintShowsOverEveryControl();
  void KeyboardOpensTheMenuAtTheFocusedControl_data();
  void KeyboardOpensTheMenuAtTheFocusedControl();
};

namespace {

constexpr char kGameLine[] = " 812|4|Har|5|Ren\xE9";

// Shows the main window, active, once its first read is done.
bool ShowActive(StartedProgram& program) {
  return program.ShowAndWaitForTheFirstRead() && QTest::qWaitForWindowActive(&program.Form1);
}

QString AccessibleText(QObject* object, QAccessible::Text kind = QAccessible::Name) {
  QAccessibleInterface* control = QAccessible::queryAccessibleInterface(object);
  return control != nullptr ? control->text(kind) : QStringLiteral("(not accessible)");
}

}  // namespace

void AccessTest::TabMovesThroughTheControlsInTheirOrderAndWraps() {
  StartedProgram program({{"hs.dat", OneGameHsFile()}});
  QVERIFY(ShowActive(program));
  TForm1& form = program.Form1;
  QCOMPARE(QApplication::focusWidget(), form.Memo1);
  const QString text = form.Memo1->toPlainText();
  const QList<std::pair<bool, QWidget*>> steps = {{false, form.ReadBut}, {false, form.Scores},
                                                  {false, form.Memo1},   {true, form.Scores},
                                                  {true, form.ReadBut},  {true, form.Memo1}};
  for (const auto& [shift, next] : steps) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                    shift ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(QApplication::focusWidget(), next);
  }
  QCOMPARE(form.Memo1->toPlainText(), text);  // no tab typed into the text box
}

void AccessTest::EnterAndSpacePressTheFocusedButton_data() {
  QTest::addColumn<int>("key");
  QTest::newRow("Enter") << int{Qt::Key_Return};
  QTest::newRow("Space") << int{Qt::Key_Space};
}

// Enter presses the focused button, as Space does; in the text box it starts a new line.
void AccessTest::EnterAndSpacePressTheFocusedButton() {
  QFETCH(int, key);
  StartedProgram program({{"hs.dat", OneGameHsFile()}});
  QVERIFY(ShowActive(program));
  TForm1& form = program.Form1;
  form.ReadBut->setFocus();
  QTest::keyClick(form.ReadBut, static_cast<Qt::Key>(key));
  QCOMPARE(form.Memo1->Lines().size(), 23);
  form.Scores->setFocus();
  QTest::keyClick(form.Scores, static_cast<Qt::Key>(key));
  QVERIFY(program.Form2.isVisible());

  form.Memo1->Clear();
  QTest::keyClick(form.Memo1, Qt::Key_Return);
  QCOMPARE(form.Memo1->Lines().size(), 2);
}

void AccessTest::AccessKeysPressTheButtons() {
  StartedProgram program({{"hs.dat", OneGameHsFile()}});
  QVERIFY(ShowActive(program));
  TForm1& form = program.Form1;
  form.Memo1->Clear();
  QTest::keyClick(form.Memo1, Qt::Key_R, Qt::AltModifier);  // a click that the button shows
  QTRY_COMPARE(form.Memo1->Lines().size(), 23);
  QTest::keyClick(form.Memo1, Qt::Key_S, Qt::AltModifier);
  QTRY_VERIFY(program.Form2.isVisible());
}

// As its close box does: the summary is refreshed, which drops a duplicate that differs in
// letter case, and the window hidden; the program goes on.
void AccessTest::EscHidesTheArchiveWindow() {
  StartedProgram program(
      {{"hs.dat", OneGameHsFile()}, {"Scorearc.txt", testing::CrLfLines({"1200|4|Atr|5|Ben"})}});
  QVERIFY(ShowActive(program));
  program.Form1.Scores->click();
  QVERIFY(QTest::qWaitForWindowActive(&program.Form2));
  const int games = program.Form2.Archive().Count();
  program.Form2.Archive().Add("1200|4|ATR|5|BEN");
  QTest::keyClick(program.Form2.windowHandle(), Qt::Key_Escape);
  QVERIFY(!program.Form2.isVisible());
  QVERIFY(program.Form1.isVisible());
  QCOMPARE(program.Form2.Archive().Count(), games);
}

// As in the platform's list control: the focus alone selects nothing, and Down starts at the top.
void AccessTest::FirstDownSelectsTheFirstGame() {
  StartedProgram program({{"hs.dat", OneGameHsFile()},
                          {"Scorearc.txt", testing::CrLfLines({kGameLine, "1200|4|Atr|5|Ben"})}});
  QVERIFY(ShowActive(program));
  program.Form1.Scores->click();
  QVERIFY(QTest::qWaitForWindowActive(&program.Form2));
  ArchiveListBox& list = *program.Form2.ListBox1;
  QTRY_COMPARE(QApplication::focusWidget(), program.Form2.Find);  // before the list
  QTest::keyClick(program.Form2.windowHandle(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), &list);
  QVERIFY(!list.selectionModel()->hasSelection());
  QTest::keyClick(program.Form2.windowHandle(), Qt::Key_Down);
  QCOMPARE(list.selectionModel()->selectedRows(), QModelIndexList({list.model()->index(0, 0)}));
  QTest::keyClick(program.Form2.windowHandle(), Qt::Key_Down);
  QCOMPARE(list.selectionModel()->selectedRows(), QModelIndexList({list.model()->index(1, 0)}));
}

void AccessTest::ScreenReadersReadNamesAndGames() {
  StartedProgram program({{"Scorearc.txt", testing::CrLfLines({kGameLine, "1200|4|Atr|5|Ben"})}});
  program.windows.Show();
  TForm1& form = program.Form1;
  QCOMPARE(AccessibleText(form.ReadBut), "Read Hs.dat");
  QCOMPARE(AccessibleText(form.Scores), "Scores");
  QCOMPARE(AccessibleText(form.Memo1), "Varnholt");
  QVERIFY(!form.Memo1->toPlainText().isEmpty());
  QCOMPARE(AccessibleText(form.Memo1, QAccessible::Value), form.Memo1->toPlainText());

  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(program.Form2.ListBox1);
  QVERIFY(list != nullptr);
  QCOMPARE(list->text(QAccessible::Name), "score archive");
  QCOMPARE(list->childCount(), 2);
  QCOMPARE(list->child(0)->text(QAccessible::Name),
           QString::fromUtf8(SpokenArchiveLine(kGameLine)));
  QCOMPARE(list->child(1)->text(QAccessible::Name),
           "1200 points, mission 4, Atreides, Squad Leader, Ben");
  QCOMPARE(program.Form2.ListBox1->model()->index(1, 0).data().toString(), "1200|4|Atr|5|Ben");
  QAccessibleInterface* summary = QAccessible::queryAccessibleInterface(program.Form2.Label1);
  QCOMPARE(summary->text(QAccessible::Name), "games per house");
  program.Form2.Events().FormActivate();
  QCOMPARE(summary->text(QAccessible::Description), program.Form2.Label1->text());
}

// Frames, as the platform's windows are, where Qt says "filler" for a plain widget; the radio
// and check items of the menu are checkable, whether checked or not.
void AccessTest::WindowsAreFramesAndMenuItemsCheckable() {
  StartedProgram program;
  program.windows.Show();
  for (QWidget* window :
       {static_cast<QWidget*>(&program.Form1), static_cast<QWidget*>(&program.Form2)}) {
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(window);
    QVERIFY(frame != nullptr);
    QCOMPARE(frame->role(), QAccessible::Window);
    QCOMPARE(frame->text(QAccessible::Name), window->windowTitle());
  }
  TForm1& form = program.Form1;
  form.PopupMenu1->popup(form.mapToGlobal(QPoint(20, 60)));
  QTRY_VERIFY(form.PopupMenu1->isVisible());
  QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(form.PopupMenu1);
  QVERIFY(menu != nullptr);
  const QList<QAction*> items = form.PopupMenu1->actions();
  QCOMPARE(menu->childCount(), items.size());
  for (int i = 0; i < items.size(); ++i) {
    QAccessibleInterface* item = menu->child(i);
    QVERIFY(item != nullptr);
    QCOMPARE(item->state().checkable, items[i]->isCheckable());
    QCOMPARE(item->state().checked, items[i]->isChecked());
    if (!items[i]->isCheckable()) continue;
    QCOMPARE(item->role(),
             items[i]->actionGroup() != nullptr ? QAccessible::RadioButton : QAccessible::CheckBox);
    QCOMPARE(item->text(QAccessible::Name), items[i]->text());
    QCOMPARE(item->parent()->object(), form.PopupMenu1);
    QVERIFY(item->rect().intersects(QRect(form.PopupMenu1->pos(), form.PopupMenu1->size())));
  }
  QVERIFY(form.AutoErase1->isChecked());
  menu->child(static_cast<int>(items.indexOf(form.AutoErase1)))
      ->actionInterface()
      ->doAction(QAccessibleActionInterface::toggleAction());
  QVERIFY(!form.Events().AutoErase());
  form.PopupMenu1->close();
}

// The real message box, read and closed as it opens.
void AccessTest::ErrorBoxBelongsToTheActiveWindow() {
  StartedProgram program({{"hs.dat", OneGameHsFile()}});
  QVERIFY(ShowActive(program));
  SetErrorBoxHandler({});
  QList<QWidget*> owners;
  const auto read_with_box = [&] {
    QTimer::singleShot(0, [&owners] {
      QWidget* box = QApplication::activeModalWidget();
      owners << (box != nullptr ? box->parentWidget() : nullptr);
      if (box != nullptr) box->close();
    });
    program.Form1.Events().ReadButClick();  // a timed read, say
  };
  program.folder.Write("hs.dat", std::string(1099, '\0'));
  read_with_box();
  program.Form1.Scores->click();
  QVERIFY(QTest::qWaitForWindowActive(&program.Form2));
  read_with_box();
  QCOMPARE(owners, QList<QWidget*>({&program.Form1, &program.Form2}));
}

void AccessTest::ArchiveWindowBelongsToTheMainWindow() {
  StartedProgram program;
  program.windows.Show();
  program.Form1.Scores->click();
  QVERIFY(program.Form2.windowHandle() != nullptr);
  QCOMPARE(program.Form2.windowHandle()->transientParent(), program.Form1.windowHandle());
}

void AccessTest::ArchiveWindowHasRoomForTheLongestSummary() {
  StartedProgram program;
  program.Form2.Label1->SetText(WidestSummary());
  QVERIFY(program.Form2.Label1->geometry().right() + 8 < program.Form2.width());
  QVERIFY(program.Form2.width() >= kArchiveWindowClient.width);
}

// Shown before any summary is set, the window has measured its font all the same.
void AccessTest::ArchiveWindowShownHasRoomForTheLongestSummary() {
  StartedProgram program;
  program.windows.Show();
  program.Form1.Scores->click();
  QVERIFY(QTest::qWaitForWindowExposed(&program.Form2));
  QVERIFY(program.Form2.Label1->WidthFor(WidestSummary()) + 16 <= program.Form2.width());
}

// A long line before a short last one, added at once as a load adds them.
void AccessTest::ListScrollsSidewaysToALongLine() {
  StartedProgram program({{"Scorearc.txt", testing::CrLfLines({"1200|4|Atr|5|Ben"})}});
  program.windows.Show();
  program.Form1.Scores->click();
  const QScrollBar& sideways = *program.Form2.ListBox1->horizontalScrollBar();
  QTRY_VERIFY(program.Form2.ListBox1->isVisible());
  QCOMPARE(sideways.maximum(), 0);
  program.Form2.Archive().AddAll(std::vector<std::string>{" 100|1|Atr|1|" + std::string(60, 'W')});
  QTRY_VERIFY(sideways.maximum() > 0);
}

void AccessTest::HintShowsOverEveryControl() {
  StartedProgram program;
  program.windows.Show();
  TForm1& form = program.Form1;
  for (QWidget* area : {static_cast<QWidget*>(&form), static_cast<QWidget*>(form.Memo1->viewport()),
                        static_cast<QWidget*>(form.ReadBut), static_cast<QWidget*>(form.Scores),
                        static_cast<QWidget*>(form.Label1)}) {
    QToolTip::hideText();
    QHelpEvent hint(QEvent::ToolTip, QPoint(2, 2), area->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(area, &hint);
    QCOMPARE(QToolTip::text(), "Right click for options");
  }
}

void AccessTest::KeyboardOpensTheMenuAtTheFocusedControl_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::newRow("menu key") << int{Qt::Key_Menu} << int{Qt::NoModifier};
  QTest::newRow("Shift+F10") << int{Qt::Key_F10} << int{Qt::ShiftModifier};
}

void AccessTest::KeyboardOpensTheMenuAtTheFocusedControl() {
  QFETCH(int, key);
  QFETCH(int, modifiers);
  StartedProgram program;
  program.windows.Show();
  QVERIFY(QTest::qWaitForWindowActive(&program.Form1));
  TForm1& form = program.Form1;
  for (QWidget* control :
       {static_cast<QWidget*>(form.ReadBut), static_cast<QWidget*>(form.Memo1)}) {
    control->setFocus();
    QTest::keyClick(form.windowHandle(), static_cast<Qt::Key>(key),
                    static_cast<Qt::KeyboardModifiers>(modifiers));
    QTRY_VERIFY(form.PopupMenu1->isVisible());
    const QRect focused(control->mapToGlobal(QPoint(0, 0)), control->size());
    QVERIFY2(
        focused.contains(form.PopupMenu1->pos()),
        qPrintable(QString("menu at %1,%2").arg(form.PopupMenu1->x()).arg(form.PopupMenu1->y())));
    form.PopupMenu1->close();
  }
}

}  // namespace varnholt

QTEST_MAIN(varnholt::AccessTest)
#include "access_test.moc"
