// Start and end on the toolkit: closing the main window inside the running event loop ends it
// without asking the archive window to close; a close that fails keeps the window; the signals
// that end a program run the close sequence first; a second start's call brings the main window
// to the front.
#include <signal.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <string>
#include <vector>

#include "qt/end_requests.h"
#include "qt/second_start.h"
#include "window_fixtures.h"

namespace varnholt {

using testing::CrLfLines;
using testing::OneGameHsFile;
using testing::StartedProgram;

class ProgramLifecycleTest : public QObject {
  Q_OBJECT

 private slots:
  void ClosingInTheEventLoopEndsItAndLeavesTheArchiveWindowAlone();
  void FailedCloseKeepsTheWindowOpen();
  void JournalIsCompletedOnceTheLoopRuns();
  void EndSignalsCloseThroughTheEventLoop_data();
  void EndSignalsCloseThroughTheEventLoop();
  void SecondStartsCallBringsTheMainWindowToTheFront();
};

void ProgramLifecycleTest::ClosingInTheEventLoopEndsItAndLeavesTheArchiveWindowAlone() {
  StartedProgram program;
  program.windows.Show();
  program.Form1.Scores->click();
  const QString summary = "Atr 1  Har 0 Ord 0 Tot 1";
  QTRY_COMPARE(program.Form2.Label1->text(), summary);
  program.Form2.Archive().Add("0300|2|Har|3|Ann");  // a refresh would count it

  QTimer::singleShot(0, &program.Form1, [&] { program.Form1.close(); });
  QCOMPARE(QApplication::exec(), 0);
  QVERIFY(!program.Form1.isVisible());
  QCOMPARE(program.Form2.Label1->text(), summary);
  QVERIFY(program.folder.Exists("ScoreRanks.txt"));
}

void ProgramLifecycleTest::FailedCloseKeepsTheWindowOpen() {
  StartedProgram program(
      {{"hs.dat", OneGameHsFile()}, {"ScoreArc.txt", CrLfLines({"1500|9|Atr|B|Kell Arno "})}});
  namespace fs = std::filesystem;
  fs::permissions(program.folder / "ScoreArc.txt", fs::perms(0444));
  QVERIFY(program.ShowAndWaitForTheFirstRead());
  QVERIFY(!program.Form1.close());
  QVERIFY(program.Form1.isVisible());
  QCOMPARE(program.errors.texts, QStringList({"File access denied."}));
  fs::permissions(program.folder / "ScoreArc.txt", fs::perms(0644));
  QVERIFY(program.Form1.close());
}

// The journal is not read before the first read is shown, and completed soon after.
void ProgramLifecycleTest::JournalIsCompletedOnceTheLoopRuns() {
  StartedProgram program({{"ScoreArc.txt", CrLfLines({"1000|3|Ord|2|Kim"})}});
  program.windows.Show();
  QVERIFY(!program.folder.Exists("ScoreJournal.csv"));
  QTRY_VERIFY(program.folder.Exists("ScoreJournal.csv"));
  QVERIFY(program.folder.Read("ScoreJournal.csv").ends_with("player\r\n,1000,3,Ordos,2,Kim\r\n"));
  QCOMPARE(program.Form1.Memo1->Lines().last(), "File HS.dat Not Found");
}

void ProgramLifecycleTest::EndSignalsCloseThroughTheEventLoop_data() {
  QTest::addColumn<int>("signal_number");
  QTest::newRow("SIGTERM") << SIGTERM;
  QTest::newRow("SIGHUP") << SIGHUP;
  QTest::newRow("SIGINT") << SIGINT;
}

void ProgramLifecycleTest::EndSignalsCloseThroughTheEventLoop() {
  QFETCH(int, signal_number);
  StartedProgram program({{"hs.dat", OneGameHsFile()}});
  const EndRequests end_requests(program.Form1);
  QVERIFY(program.ShowAndWaitForTheFirstRead());
  QTimer::singleShot(0, [signal_number] { ::raise(signal_number); });
  QCOMPARE(QApplication::exec(), 0);
  QVERIFY(!program.Form1.isVisible());
  for (const char* name : {"scores.txt", "ScoreArc.txt", "ScoreRanks.txt", "ScoreStats.html"}) {
    QVERIFY2(program.folder.Exists(name), name);
  }
}

void ProgramLifecycleTest::SecondStartsCallBringsTheMainWindowToTheFront() {
  StartedProgram program;
  const FolderLock lock = FolderLock::Take(program.folder.path());
  const SecondStartListener listener(lock, program.Form1);
  program.windows.Show();
  program.Form1.showMinimized();
  QTRY_VERIFY(program.Form1.isMinimized());

  const RunningCopy running{program.folder.path(),
                            FolderLock::Take(program.folder.path()).ReadContact()};
  QCOMPARE(EndSecondStart(running), 0);
  QTRY_VERIFY(!program.Form1.isMinimized());
  QTRY_VERIFY(program.Form1.isActiveWindow());
}

}  // namespace varnholt

QTEST_MAIN(varnholt::ProgramLifecycleTest)
#include "program_lifecycle_test.moc"
