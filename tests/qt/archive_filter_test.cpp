// The archive window's find box: typing narrows the list at once, Esc clears then hides, Down and
// Enter reach the list, Ctrl+F and Alt+F reach the box, and the games copied are read back from
// the clipboard as a spreadsheet would take them.
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "window_fixtures.h"

namespace varnholt {

using testing::CrLfLines;
using testing::StartedProgram;

// Qt Test runs each private slot as a test and takes a slot ending in "_data" as the table of rows
// for the test of that name. Each test starts its own program from kFiles, so no archive or filter
// carries over.
class ArchiveFilterTest : public QObject {
  Q_OBJECT

 private slots:
  void TypingNarrowsTheListAndKeepsTheSelectedGame();
  void EscClearsThenHides();
  void DownAndEnterMoveIntoTheList_data();
  void DownAndEnterMoveIntoTheList();
  void KeysReachTheBoxAndTabReachesTheListNext();
  void CopiesGoToTheClipboardAsTabSeparatedLines();
};

namespace {

// The byte E9 is the one-byte form of the accented e, which the list must show as U+00E9. The
// player "=Alpha2" starts with an equals sign for the clipboard test.
const std::vector<testing::NamedFile> kFiles = {
    {"ScoreArc.txt",
     CrLfLines({" 612|3|Har|1|Alpha", " 950|7|Ord|8|B\xE9la", "1200|5|Ord|9|=Alpha2"})}};
constexpr char kHeader[] = "score\tlevel\thouse\trank\tplayer\tfirst_seen\n";

// Reads the rows from the list's model, so a game that the filter leaves out is missing here too.
QStringList ListedItems(const TForm2& form) {
  QStringList items;
  const QAbstractItemModel& model = *form.ListBox1->model();
  for (int row = 0; row < model.rowCount(); ++row) items << model.index(row, 0).data().toString();
  return items;
}

// The archive window shown and active, its summary refreshed.
bool ShowTheArchiveWindow(StartedProgram& program) {
  program.Form2.show();
  program.Form2.activateWindow();
  // The label starts with "Atr" only in the unfiltered summary; a filtered one starts with a count
  // such as "2 of 3 games". So call this before typing into the box.
  return QTest::qWaitFor([&] { return program.Form2.Label1->text().startsWith("Atr"); });
}

}  // namespace

void ArchiveFilterTest::TypingNarrowsTheListAndKeepsTheSelectedGame() {
  StartedProgram program(kFiles);
  QVERIFY(ShowTheArchiveWindow(program));
  program.Form2.ListBox1->SelectRow(2);
  // The letters match "Alpha" and "=Alpha2" whatever their case. With the Ord game between them
  // gone, the selected game moves from row 2 to row 1.
  QTest::keyClicks(program.Form2.Find, "alp");
  QCOMPARE(ListedItems(program.Form2), QStringList({" 612|3|Har|1|Alpha", "1200|5|Ord|9|=Alpha2"}));
  QCOMPARE(program.Form2.ListBox1->currentIndex().row(), 1);  // =Alpha2 stays selected
  QCOMPARE(program.Form2.Label1->text(), "2 of 3 games: Atr 0  Har 1 Ord 1");
  // These keys are added to what the box holds, giving "alp h:har". A game must meet both terms,
  // so "=Alpha2" of house Ord drops out.
  QTest::keyClicks(program.Form2.Find, " h:har");
  QCOMPARE(ListedItems(program.Form2), QStringList({" 612|3|Har|1|Alpha"}));
  // A term that cannot be read empties the list and is named in the summary, while the archive
  // keeps its three games.
  QTest::keyClicks(program.Form2.Find, " m:x");
  QCOMPARE(ListedItems(program.Form2), QStringList());
  QCOMPARE(program.Form2.Label1->text(), "Cannot read m:x. 0 of 3 games: Atr 0  Har 0 Ord 0");
  QCOMPARE(program.Form2.Archive().Count(), 3);
}

void ArchiveFilterTest::EscClearsThenHides() {
  StartedProgram program(kFiles);
  QVERIFY(ShowTheArchiveWindow(program));
  program.Form2.Find->setFocus();
  QTest::keyClicks(program.Form2.Find, "ord");
  QTest::keyClick(program.Form2.Find, Qt::Key_Escape);
  QVERIFY(program.Form2.isVisible());
  QCOMPARE(program.Form2.Find->text(), "");
  QCOMPARE(ListedItems(program.Form2).size(), 3);
  QCOMPARE(program.Form2.Label1->text(), "Atr 0  Har 1 Ord 2 Tot 3");
  // The box is empty by now, so the same key hides the window this time.
  QTest::keyClick(program.Form2.Find, Qt::Key_Escape);
  QVERIFY(!program.Form2.isVisible());
}

void ArchiveFilterTest::DownAndEnterMoveIntoTheList_data() {
  QTest::addColumn<int>("key");
  QTest::newRow("Down") << int{Qt::Key_Down};
  QTest::newRow("Enter") << int{Qt::Key_Return};
}

void ArchiveFilterTest::DownAndEnterMoveIntoTheList() {
  QFETCH(int, key);
  StartedProgram program(kFiles);
  QVERIFY(ShowTheArchiveWindow(program));
  program.Form2.Find->setFocus();
  QTest::keyClicks(program.Form2.Find, "ord");
  QTest::keyClick(program.Form2.Find, static_cast<Qt::Key>(key));
  QVERIFY(program.Form2.ListBox1->hasFocus());
  // The first listed game is the archive's second, as "ord" leaves out the Har game above it.
  QCOMPARE(program.Form2.ListBox1->currentIndex().data().toString(), " 950|7|Ord|8|B\u00E9la");
  QVERIFY(
      program.Form2.ListBox1->selectionModel()->isSelected(program.Form2.ListBox1->currentIndex()));
}

void ArchiveFilterTest::KeysReachTheBoxAndTabReachesTheListNext() {
  StartedProgram program(kFiles);
  QVERIFY(ShowTheArchiveWindow(program));
  // Walks the focus chain from the window past widgets that take no focus, to the first one that
  // does.
  QWidget* first = program.Form2.nextInFocusChain();
  while (first->focusPolicy() == Qt::NoFocus) first = first->nextInFocusChain();
  QCOMPARE(first, program.Form2.Find);
  QCOMPARE(program.Form2.Find->accessibleName(), "Find");
  QVERIFY(program.Form2.Find->accessibleDescription().contains("s:>1500"));
  // The focus goes back to the list before each shortcut; otherwise the box would still have it
  // and the check would prove nothing.
  program.Form2.ListBox1->setFocus();
  QTest::keyClick(program.Form2.ListBox1, Qt::Key_F, Qt::ControlModifier);
  QTRY_VERIFY(program.Form2.Find->hasFocus());
  program.Form2.ListBox1->setFocus();
  QTest::keyClick(program.Form2.ListBox1, Qt::Key_F, Qt::AltModifier);
  QTRY_VERIFY(program.Form2.Find->hasFocus());
  QTest::keyClick(program.Form2.Find, Qt::Key_Tab);
  QVERIFY(program.Form2.ListBox1->hasFocus());
}

void ArchiveFilterTest::CopiesGoToTheClipboardAsTabSeparatedLines() {
  StartedProgram program(kFiles);
  QVERIFY(ShowTheArchiveWindow(program));
  QTest::keyClicks(program.Form2.Find, "ord");
  program.Form2.ListBox1->setFocus();
  // Row 1 counts among the listed games: with "ord" typed it is "=Alpha2", which is row 2 of the
  // whole archive.
  program.Form2.ListBox1->SelectRow(1);
  QTest::keyClick(program.Form2.ListBox1, Qt::Key_C, Qt::ControlModifier);
  // The copy spells out house and rank, and the apostrophe keeps a spreadsheet from taking
  // "=Alpha2" as a formula. The first_seen field is empty here, so the line ends in a tab.
  QCOMPARE(QGuiApplication::clipboard()->text(),
           QString(kHeader) + "1200\t5\tOrdos\tChief Warlord\t'=Alpha2\t\n");

  QTest::keyClick(program.Form2.ListBox1, Qt::Key_F10, Qt::ShiftModifier);
  QTRY_VERIFY(program.Form2.ListBox1->Menu->isVisible());
  // Copies both listed games though only one is selected, in list order and without the Har game
  // that the filter hides. The score " 950" loses its leading blank.
  program.Form2.ListBox1->CopyShown->trigger();
  QCOMPARE(QGuiApplication::clipboard()->text(), QString(kHeader) +
                                                     "950\t7\tOrdos\tWarlord\tB\u00E9la\t\n" +
                                                     "1200\t5\tOrdos\tChief Warlord\t'=Alpha2\t\n");
}

}  // namespace varnholt

QTEST_MAIN(varnholt::ArchiveFilterTest)
#include "archive_filter_test.moc"
