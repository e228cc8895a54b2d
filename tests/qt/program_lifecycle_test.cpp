// Start and end on the toolkit: closing the main window inside the running event loop ends it
// without asking the archive window to close; a close that fails keeps the window; the signals
// that end a program run the close sequence first, and end it whatever box is up; a second
// start's call brings the main window to the front.
#include <signal.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "qt/end_requests.h"
#include "qt/error_box.h"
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
  void JournalIsReadInStepsBetweenOtherEvents();
  void EndSignalsCloseThroughTheEventLoop_data();
  void EndSignalsCloseThroughTheEventLoop();
  void EndSignalEndsTheProgramWhateverBoxIsUp();
  void SecondStartsCallBringsTheMainWindowToTheFront();
};

void ProgramLifecycleTest::ClosingInTheEventLoopEndsItAndLeavesTheArchiveWindowAlone() {
  StartedProgram program;
  program.windows.Show();
  program.Form1.Scores->click();
  const QString summary = "Atr 0  Har 0 Ord 0 Tot 0";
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

// A journal of several pieces is read one piece at a time: an event posted once the first read
// is shown runs before the journal is read whole.
void ProgramLifecycleTest::JournalIsReadInStepsBetweenOtherEvents() {
  std::string journal =
      "\xEF\xBB\xBF"
      "first_seen,score,level,house,rank,player\r\n";
  for (int i = 0; journal.size() < 4 << 20; ++i) {
    journal += "2020-01-01T00:00:00Z," + std::to_string(i % 30000) + ",1,Ordos,0,P" +
               std::to_string(i) + "\r\n";
  }
  StartedProgram program({{"hs.dat", OneGameHsFile()}, {"ScoreJournal.csv", journal}});
  QVERIFY(program.ShowAndWaitForTheFirstRead());
  bool settled_meanwhile = true;
  QTRY_VERIFY(program.Form1.JournalSteps.active() || program.Form1.Events().JournalSettled());
  QTimer::singleShot(0, [&] { settled_meanwhile = program.Form1.Events().JournalSettled(); });
  QTRY_VERIFY_WITH_TIMEOUT(program.Form1.Events().JournalSettled(), 20000);
  QVERIFY(!settled_meanwhile);
  QVERIFY(program.folder.Read("ScoreJournal.csv").size() > journal.size());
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
  EndRequests end_requests(program.windows);
  QVERIFY(program.ShowAndWaitForTheFirstRead());
  QTimer::singleShot(0, [signal_number] { ::raise(signal_number); });
  QCOMPARE(end_requests.RunMainLoop(), 0);
  QVERIFY(!program.Form1.isVisible());
  for (const char* name : {"scores.txt", "ScoreArc.txt", "ScoreRanks.txt", "ScoreStats.html"}) {
    QVERIFY2(program.folder.Exists(name), name);
  }
}

// A close refused by an archive that cannot be written leaves its box up, with the box's own
// event loop; SIGTERM then closes the box and ends the program, and the run's games wait beside
// the archive. Should the program go on, the loop ends after a while with code 1.
void ProgramLifecycleTest::EndSignalEndsTheProgramWhateverBoxIsUp() {
  StartedProgram program(
      {{"hs.dat", OneGameHsFile()}, {"ScoreArc.txt", CrLfLines({"1500|9|Atr|B|Kell Arno "})}});
  namespace fs = std::filesystem;
  fs::permissions(program.folder / "ScoreArc.txt", fs::perms(0444));
  EndRequests end_requests(program.windows);
  QVERIFY(program.ShowAndWaitForTheFirstRead());
  SetErrorBoxHandler({});  // the toolkit's own box, modal
  QTimer::singleShot(0, &program.Form1, [&] { program.Form1.close(); });
  bool signalled = false;
  QTimer signal_in_box;
  connect(&signal_in_box, &QTimer::timeout, [&] {
    if (QApplication::activeModalWidget() == nullptr || std::exchange(signalled, true)) return;
    ::raise(SIGTERM);
  });
  signal_in_box.start(10);
  QTimer still_running;
  still_running.setSingleShot(true);
  connect(&still_running, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  still_running.start(20000);
  QCOMPARE(end_requests.RunMainLoop(), 0);
  QVERIFY(signalled);
  QVERIFY(!program.Form1.isVisible());
  QVERIFY(program.folder.Read("ScoreArcWaiting.txt").find(testing::kOneGameArchiveLine) !=
          std::string::npos);
  fs::permissions(program.folder / "ScoreArc.txt", fs::perms(0644));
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
