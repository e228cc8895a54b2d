// The main window: its reads (on activation, by the button, by the read timer), the timed-read
// counter, the interval menu and the erase switch, the timers and the fitting of the text box.
#include <QApplication>
#include <QTest>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "window_fixtures.h"

namespace varnholt {

using IntervalItem = QAction* TForm1::*;

}  // namespace varnholt

// The macro specialises a Qt template and must stand at global scope, so the namespace closes
// before it and opens again after it.
Q_DECLARE_METATYPE(varnholt::IntervalItem)

namespace varnholt {

using testing::NamedFile;
using testing::OneGameHsFile;
using testing::StartedProgram;

// Qt Test runs the private slots as tests, but one ending in _data fills the table for its
// namesake, which then runs once per row. The window tests start a program of their own each time,
// so no text, timer or archive item carries over.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void ReadArmsTheEraseTimerOnlyWhenComplete_data();
  void ReadArmsTheEraseTimerOnlyWhenComplete();
  void ActivationReadShowsItsTwentyOneLines();
  void ReadButtonAddsTheStatusLinesWithoutCounting();
  void TimedReadsRaiseTheCounterUnlessTheyFail();
  void MovingFromTheArchiveWindowReadsAgain();
  void IntervalItemSetsTheTimerAndTheLabel_data();
  void IntervalItemSetsTheTimerAndTheLabel();
  void FiveMinutesRightAfterStartKeepsTheRunningCount();
  void AutoEraseTurnsOverOnEachChoice();
  void TimerRestartsOnlyForANewValue_data();
  void TimerRestartsOnlyForANewValue();
  void TimerTicksUntilDisabled();
  void ResizingFitsTheTextBox();
};

namespace {

constexpr char kRankElevenLine[] = "11 Emperor              1500    0";

}  // namespace

void MainWindowTest::ReadArmsTheEraseTimerOnlyWhenComplete_data() {
  QTest::addColumn<std::vector<NamedFile>>("files");
  QTest::addColumn<bool>("armed");
  QTest::newRow("game in hs.dat") << std::vector<NamedFile>{{"hs.dat", OneGameHsFile()}} << true;
  QTest::newRow("no hs.dat") << std::vector<NamedFile>{} << false;
  // Too short to be read whole: the same 1099 bytes give "Read beyond end of file." in the
  // timed-read test below.
  QTest::newRow("hs.dat of 1099 bytes")
      << std::vector<NamedFile>{{"hs.dat", std::string(1099, '\0')}} << false;
}

void MainWindowTest::ReadArmsTheEraseTimerOnlyWhenComplete() {
  QFETCH(std::vector<NamedFile>, files);
  QFETCH(bool, armed);
  StartedProgram program(files);
  // Switched off first, so that an enabled timer afterwards can only come from the click.
  program.Form1.Timer2.SetEnabled(false);
  program.Form1.ReadBut->click();
  QCOMPARE(program.Form1.Timer2.Enabled(), armed);
}

void MainWindowTest::ActivationReadShowsItsTwentyOneLines() {
  StartedProgram program({{"hs.dat", OneGameHsFile()}});
  QVERIFY(program.ShowAndWaitForTheFirstRead());
  const QStringList lines = program.Form1.Memo1->Lines();
  QCOMPARE(lines.first(), "File Read hs.dat 5:35:02 PM");
  QCOMPARE(lines[2], " 812 | 4 | Harkonnen |  5 Squad Leader      | Paul");
  QCOMPARE(lines.last(), kRankElevenLine);
  QCOMPARE(program.errors.texts, QStringList());
}

void MainWindowTest::ReadButtonAddsTheStatusLinesWithoutCounting() {
  StartedProgram program({{"hs.dat", OneGameHsFile()}});
  QVERIFY(program.ShowAndWaitForTheFirstRead());
  // The second click shows that a read replaces the text: there are 23 lines after both, indexes 0
  // to 20 from the read and 21 and 22 for the status.
  for (int click = 0; click < 2; ++click) {
    program.Form1.ReadBut->click();
    const QStringList lines = program.Form1.Memo1->Lines();
    QCOMPARE(lines.size(), 23);
    QCOMPARE(lines.first(), "File Read hs.dat 5:35:02 PM");
    QCOMPARE(lines.mid(20), QStringList({kRankElevenLine, "Last Data Update 12/14/24 5:35:02 PM",
                                         "Number of timed reads 1"}));
  }
  QCOMPARE(program.Form1.Timer1.Tag, 1);
}

void MainWindowTest::TimedReadsRaiseTheCounterUnlessTheyFail() {
  StartedProgram program({{"hs.dat", OneGameHsFile()}});
  QVERIFY(program.ShowAndWaitForTheFirstRead());
  for (const char* counter_line : {"Number of timed reads 1", "Number of timed reads 2"}) {
    // The handler is called directly, as the timer itself would take minutes. The line shows the
    // counter before it is raised, so the second read writes 2 and leaves Tag at 3.
    program.Form1.Timer1Timer();
    QCOMPARE(program.Form1.Memo1->Lines().size(), 23);
    QCOMPARE(program.Form1.Memo1->Lines().last(), counter_line);
  }
  QCOMPARE(program.Form1.Timer1.Tag, 3);

  const QStringList lines_before = program.Form1.Memo1->Lines();
  // The short file makes the next read fail, which must leave both the counter and the text as
  // they were.
  program.folder.Write("hs.dat", std::string(1099, '\0'));
  program.Form1.Timer1Timer();
  QCOMPARE(program.errors.texts, QStringList({"Read beyond end of file."}));
  QCOMPARE(program.Form1.Timer1.Tag, 3);
  QCOMPARE(program.Form1.Memo1->Lines(), lines_before);
}

void MainWindowTest::MovingFromTheArchiveWindowReadsAgain() {
  StartedProgram program({{"hs.dat", OneGameHsFile()}});
  QVERIFY(program.ShowAndWaitForTheFirstRead());
  program.Form1.Scores->click();
  // Without this wait the main window might still be the active one, and activating it would then
  // start no read.
  QTRY_COMPARE(QApplication::activeWindow(), &program.Form2);
  const int archive_count = program.Form2.Archive().Count();

  program.Form1.activateWindow();
  // A read adds one item for each of the file's five slots, the four empty ones included.
  QTRY_COMPARE(program.Form2.Archive().Count(), archive_count + 5);
  QCOMPARE(program.Form1.Memo1->Lines().size(), 21);
}

void MainWindowTest::IntervalItemSetsTheTimerAndTheLabel_data() {
  // The table is filled before any window exists, so a row names its menu item by member pointer
  // and the test applies that to its own form.
  QTest::addColumn<IntervalItem>("item");
  QTest::addColumn<int>("interval");
  QTest::addColumn<QString>("label");
  QTest::newRow("30 sec") << &TForm1::N30sec1 << 30000 << "Reads every 30 sec";
  QTest::newRow("1 min") << &TForm1::N1min1 << 60000 << "Reads every minute";
  QTest::newRow("2 min") << &TForm1::N2min1 << 120000 << "Reads every 2 minutes";
  QTest::newRow("5 min") << &TForm1::N5min1 << 300000 << "Reads every 5 minutes";
  QTest::newRow("10 min") << &TForm1::N10min1 << 600000 << "Reads every 10 minutes";
  QTest::newRow("20 min") << &TForm1::N20min1 << 1200000 << "Reads every 20 minutes";
}

void MainWindowTest::IntervalItemSetsTheTimerAndTheLabel() {
  QFETCH(IntervalItem, item);
  QFETCH(int, interval);
  QFETCH(QString, label);
  StartedProgram program;
  TForm1& form = program.Form1;
  (form.*item)->trigger();
  QCOMPARE(form.Timer1.Interval(), interval);
  QVERIFY(form.Timer1.Enabled());
  QCOMPARE(form.Label1->text(), label);
  QVERIFY((form.*item)->isChecked());
  const QList<QAction*> interval_items = {form.N30sec1, form.N1min1,  form.N2min1,
                                          form.N5min1,  form.N10min1, form.N20min1};
  // The 5 min item is checked from the start, so in the other rows a count of 1 shows that the
  // choice unchecked it.
  QCOMPARE(std::ranges::count_if(interval_items, &QAction::isChecked), 1);
  QVERIFY(form.AutoErase1->isChecked());
}

void MainWindowTest::FiveMinutesRightAfterStartKeepsTheRunningCount() {
  StartedProgram program;
  Timer& timer = program.Form1.Timer1;
  // The label at the start has two blanks after "Reads", a chosen one has one. The change proves
  // that the choice below was handled although the timer ran on.
  QCOMPARE(program.Form1.Label1->text(), "Reads  every 5 minutes");
  // Timers of minutes count in whole seconds: wait until a restart would show.
  QTRY_VERIFY_WITH_TIMEOUT(timer.RemainingTime() < 298500, 10000);
  const int remaining_before = timer.RemainingTime();
  program.Form1.N5min1->trigger();
  // A restart would lift the time to about 300000, above the 298500 it has already fallen below.
  QVERIFY(timer.RemainingTime() <= remaining_before);
  QCOMPARE(program.Form1.Label1->text(), "Reads every 5 minutes");

  program.Form1.N10min1->trigger();
  QVERIFY(timer.RemainingTime() > 590000);
  // After 10 minutes, 5 minutes is a new value, so the same choice now does restart the timer.
  program.Form1.N5min1->trigger();
  QVERIFY(timer.RemainingTime() > remaining_before);
}

void MainWindowTest::AutoEraseTurnsOverOnEachChoice() {
  StartedProgram program;
  for (const bool checked : {false, true}) {
    program.Form1.AutoErase1->trigger();
    QCOMPARE(program.Form1.AutoErase1->isChecked(), checked);
    QVERIFY(program.Form1.N5min1->isChecked());
    QCOMPARE(program.Form1.Timer1.Interval(), 300000);
  }
}

void MainWindowTest::TimerRestartsOnlyForANewValue_data() {
  QTest::addColumn<std::function<void(Timer&)>>("change");
  QTest::addColumn<bool>("restarted");
  // Wrapping the lambda in std::function gives the cell the exact type of its column, which Qt
  // Test checks; a bare lambda has a type of its own.
  QTest::newRow("same interval") << std::function([](Timer& t) { t.SetInterval(1000); }) << false;
  // One millisecond more is already a new value, yet so close to 1000 that the same bounds serve
  // all rows.
  QTest::newRow("new interval") << std::function([](Timer& t) { t.SetInterval(1001); }) << true;
  QTest::newRow("enabled again") << std::function([](Timer& t) { t.SetEnabled(true); }) << false;
  QTest::newRow("disabled and enabled") << std::function([](Timer& t) {
    t.SetEnabled(false);
    t.SetEnabled(true);
  }) << true;
}

void MainWindowTest::TimerRestartsOnlyForANewValue() {
  QFETCH(std::function<void(Timer&)>, change);
  QFETCH(bool, restarted);
  Timer timer(1000, [] {});
  QTRY_VERIFY(timer.RemainingTime() < 800);
  const int remaining_before = timer.RemainingTime();
  change(timer);
  // A restart counts a full interval anew, give or take the timer's 5 per cent of coarseness.
  if (restarted) {
    // Five per cent of 1000 is 50, so a fresh count may start near 950; the bound leaves another
    // 50 ms for the calls in between.
    QVERIFY(timer.RemainingTime() > 900);
  } else {
    QVERIFY(timer.RemainingTime() <= remaining_before);
  }
}

void MainWindowTest::TimerTicksUntilDisabled() {
  int ticks = 0;
  Timer timer(30, [&ticks] { ++ticks; });
  QTRY_VERIFY(ticks >= 2);
  timer.SetEnabled(false);
  QCOMPARE(timer.RemainingTime(), -1);
  const int ticks_when_disabled = ticks;
  // More than three intervals of 30 ms pass here, time enough for a tick to show if the timer
  // still ran.
  QTest::qWait(100);
  QCOMPARE(ticks, ticks_when_disabled);
  timer.SetEnabled(true);
  QTRY_VERIFY(ticks > ticks_when_disabled);
}

void MainWindowTest::ResizingFitsTheTextBox() {
  StartedProgram program;
  // Shown first, because Qt holds back the resize event of a hidden widget until it is shown.
  program.windows.Show();
  program.Form1.resize(600, 400);
  // The width is 600 less 8 on either side; the height of 350 below a top of 40 leaves 10 of the
  // 400 free at the bottom.
  QCOMPARE(program.Form1.Memo1->geometry(), QRect(8, 40, 584, 350));
}

}  // namespace varnholt

QTEST_MAIN(varnholt::MainWindowTest)
#include "main_window_test.moc"
