// The archive window: shown by the main window's "Scores" button, its summary refreshed on
// activation, on a click on its own surface and on a close request, which only hides it; its
// list fitted to the window.
#include <QSignalSpy>
#include <QTest>

#include "window_fixtures.h"

namespace varnholt {

using testing::ArchiveItems;
using testing::StartedProgram;

class ArchiveWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void ScoresShowsTheArchiveWithItsSummary();
  void ClickRefreshesOnlyOnTheFormSurface_data();
  void ClickRefreshesOnlyOnTheFormSurface();
  void CloseHidesAndRefreshesKeepingTheItems();
  void ResizingFitsTheList();
  void ListIsToldOfRowsAndNeverResetByAReadRequest();
};

namespace {

constexpr char kDefaultLine[] = "1500|9|Atr|B|Kell Arno ";
constexpr char kLaterGame[] = "0300|2|Har|3|Ann";
// The default line is no game: it stands in the list, but the summary does not count it.
constexpr char kSummaryAtStart[] = "Atr 0  Har 0 Ord 0 Tot 0";
constexpr char kSummaryWithLaterGame[] = "Atr 0  Har 1 Ord 0 Tot 1";

// Shows the archive window through the "Scores" button and waits for its first summary; for a
// program started without files, whose reads add nothing to the archive.
bool ShowTheArchiveWindow(StartedProgram& program) {
  program.windows.Show();
  program.Form1.Scores->click();
  return QTest::qWaitFor([&] { return program.Form2.Label1->text() == kSummaryAtStart; });
}

QStringList ListedItems(const TForm2& form) {
  QStringList items;
  const QAbstractItemModel& model = *form.ListBox1->model();
  for (int row = 0; row < model.rowCount(); ++row) items << model.index(row, 0).data().toString();
  return items;
}

}  // namespace

void ArchiveWindowTest::ScoresShowsTheArchiveWithItsSummary() {
  StartedProgram program;
  program.windows.Show();
  QVERIFY(!program.Form2.isVisible());
  QCOMPARE(program.Form2.Label1->text(), "Label1");

  program.Form1.Scores->click();
  QVERIFY(program.Form2.isVisible());
  QTRY_COMPARE(program.Form2.Label1->text(), kSummaryAtStart);
  QCOMPARE(ListedItems(program.Form2), QStringList({kDefaultLine}));
}

void ArchiveWindowTest::ClickRefreshesOnlyOnTheFormSurface_data() {
  QTest::addColumn<QPoint>("point");
  QTest::addColumn<QString>("summary");
  QTest::newRow("margin") << QPoint(2, 450) << kSummaryWithLaterGame;
  QTest::newRow("summary label") << QPoint(20, 12) << kSummaryAtStart;
  QTest::newRow("list") << QPoint(50, 100) << kSummaryAtStart;
}

void ArchiveWindowTest::ClickRefreshesOnlyOnTheFormSurface() {
  QFETCH(QPoint, point);
  QFETCH(QString, summary);
  StartedProgram program;
  QVERIFY(ShowTheArchiveWindow(program));
  program.Form2.Archive().Add(kLaterGame);

  // The click goes to the control under the point, as a click of the user's would.
  QWidget* clicked = program.Form2.childAt(point);
  if (clicked == nullptr) clicked = &program.Form2;
  QTest::mouseClick(clicked, Qt::LeftButton, {}, clicked->mapFrom(&program.Form2, point));
  QCOMPARE(program.Form2.Label1->text(), summary);
}

void ArchiveWindowTest::CloseHidesAndRefreshesKeepingTheItems() {
  StartedProgram program;
  QVERIFY(ShowTheArchiveWindow(program));
  program.Form2.Archive().Add(kLaterGame);
  program.Form2.Archive().Add("1500|9|atr|b|kell arno ");  // a duplicate but for letter case

  QVERIFY(!program.Form2.close());
  QVERIFY(!program.Form2.isVisible());
  QCOMPARE(program.Form2.Label1->text(), kSummaryWithLaterGame);
  const QStringList items = {kLaterGame, kDefaultLine};
  QCOMPARE(ArchiveItems(program.Form2.Archive()), items);

  program.Form1.Scores->click();
  QVERIFY(program.Form2.isVisible());
  QCOMPARE(ListedItems(program.Form2), items);
}

void ArchiveWindowTest::ResizingFitsTheList() {
  StartedProgram program;
  program.Form2.show();
  program.Form2.resize(284, 551);
  QCOMPARE(program.Form2.ListBox1->geometry(), QRect(8, 50, 268, 491));
}

// A read request tells the list of the rows it adds, and a steady read tells it nothing.
void ArchiveWindowTest::ListIsToldOfRowsAndNeverResetByAReadRequest() {
  StartedProgram program({{"hs.dat", testing::OneGameHsFile()}});
  QVERIFY(program.ShowAndWaitForTheFirstRead());
  const QAbstractItemModel& model = *program.Form2.ListBox1->model();
  QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
  QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
  QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);

  program.Form1.ReadBut->click();
  QCOMPARE(inserts.count() + removals.count() + resets.count(), 0);

  program.folder.Write(
      "hs.dat",
      testing::ImageBytes(testing::MakeImage({{5, 1, 4, 812, "Paul"}, {2, 0, 3, 640, "Ann"}})));
  program.Form1.ReadBut->click();
  QCOMPARE(inserts.count(), 1);
  QCOMPARE(model.rowCount(), program.Form2.Archive().Count());
  program.Form2.Archive().Add(" 640|3|atr|2|ann");
  program.Form1.Scores->click();
  QTRY_COMPARE(removals.count(), 1);
  QCOMPARE(resets.count(), 0);
  QCOMPARE(ListedItems(program.Form2), ArchiveItems(program.Form2.Archive()));
}

}  // namespace varnholt

QTEST_MAIN(varnholt::ArchiveWindowTest)
#include "archive_window_test.moc"
