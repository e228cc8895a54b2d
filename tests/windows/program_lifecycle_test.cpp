// Start-up and shut-down: the loads before the first read, the files written at close, a close
// that fails, and closing the main window while the archive window is shown.
#include <QApplication>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "window_fixtures.h"

namespace varnholt {

using testing::ArchiveItems;
using testing::CrLfLines;
using testing::OneGameHsFile;
using testing::StartedProgram;

// Each test starts a program in a folder of its own and checks what the loads, the first read or a
// close leave in the windows and on disk.
class ProgramLifecycleTest : public QObject {
  Q_OBJECT

 private slots:
  void StartsWithoutAnyFile();
  void FirstReadComesAfterBothLoads();
  void CloseSavesEverythingAndHidesTheWindow();
  void FailedCloseKeepsTheWindowOpen();
  void ClosingTheMainWindowLeavesTheArchiveWindowAlone();
};

namespace {

constexpr char kDefaultLine[] = "1500|9|Atr|B|Kell Arno ";
// The score is padded to four characters, three blanks for 0 as against one for 812.
constexpr char kEmptySlotLine[] = "   0|0|Atr|0|";

}  // namespace

void ProgramLifecycleTest::StartsWithoutAnyFile() {
  StartedProgram program;
  // The loads run while the windows are created, so their message is there before anything is
  // shown.
  QCOMPARE(program.Form1.Memo1->Lines(), QStringList({"File Scores.txt Not Found"}));
  QCOMPARE(ArchiveItems(program.Form2.Archive()), QStringList({kDefaultLine}));
  QVERIFY(!program.Form2.isVisible());

  program.windows.Show();
  QTRY_COMPARE(program.Form1.Memo1->Lines(),
               QStringList({"File Scores.txt Not Found", "File HS.dat Not Found"}));
  // A read that finds no file adds no items, not even empty ones.
  QCOMPARE(ArchiveItems(program.Form2.Archive()), QStringList({kDefaultLine}));
  QCOMPARE(program.errors.texts, QStringList());
}

// The loaded table already holds the read game's score, so the read changes nothing and no read
// since the start has changed the table.
void ProgramLifecycleTest::FirstReadComesAfterBothLoads() {
  StartedProgram program({{"Scores.txt", CrLfLines({"5  900 700"})},
                          {"Scorearc.txt", CrLfLines({"1000|3|Ord|2|Kim"})},
                          {"hs.dat", OneGameHsFile()}});
  QVERIFY(program.ShowAndWaitForTheFirstRead());
  QCOMPARE(program.Form1.Memo1->Lines().first(), "File Read hs.dat 5:35:02 PM");
  // The loaded 900 comes through the read unchanged, although the game in hs.dat has 812 points at
  // the same rank 5.
  QVERIFY(program.Form1.Memo1->Lines().contains(" 5 Squad Leader         900    700"));
  // The five items of the read stand before the loaded one. The default item is absent, since an
  // archive file was found.
  QCOMPARE(ArchiveItems(program.Form2.Archive()),
           QStringList({kEmptySlotLine, kEmptySlotLine, kEmptySlotLine, kEmptySlotLine,
                        testing::kOneGameArchiveLine, "1000|3|Ord|2|Kim"}));

  program.Form1.ReadBut->click();
  QCOMPARE(program.Form1.Memo1->Lines().at(21), "Last Data Update  Not Yet 12/14/24 5:35:02 PM");
}

void ProgramLifecycleTest::CloseSavesEverythingAndHidesTheWindow() {
  StartedProgram program({{"hs.dat", OneGameHsFile()}});
  QVERIFY(program.ShowAndWaitForTheFirstRead());
  QVERIFY(program.Form1.close());
  QVERIFY(!program.Form1.isVisible());
  QCOMPARE(program.folder.Names(),
           std::vector<std::string>({"ScoreArc.txt", "ScoreRanks.txt", "hs.dat", "scores.txt"}));
  // The four equal items of the empty slots are saved as a single line.
  QCOMPARE(program.folder.Read("ScoreArc.txt"),
           CrLfLines({kEmptySlotLine, testing::kOneGameArchiveLine, kDefaultLine}));
  QCOMPARE(program.errors.texts, QStringList());
}

void ProgramLifecycleTest::FailedCloseKeepsTheWindowOpen() {
  StartedProgram program(
      {{"hs.dat", OneGameHsFile()}, {"ScoreArc.txt", CrLfLines({kDefaultLine})}});
  namespace fs = std::filesystem;
  // Read-only, the file can still be loaded, but the save at close cannot write to it.
  fs::permissions(program.folder / "ScoreArc.txt", fs::perms(0444));
  QVERIFY(program.ShowAndWaitForTheFirstRead());

  QVERIFY(!program.Form1.close());
  QVERIFY(program.Form1.isVisible());
  QCOMPARE(program.errors.texts, QStringList({"File access denied."}));
  QCOMPARE(program.errors.titles, QStringList({"Program_lifecycle_test"}));
  // The failure stops the saving midway: scores.txt is there, ScoreRanks.txt is not.
  QCOMPARE(program.folder.Names(),
           std::vector<std::string>({"ScoreArc.txt", "hs.dat", "scores.txt"}));
  QCOMPARE(program.folder.Read("ScoreArc.txt"), CrLfLines({kDefaultLine}));

  // With the file writable again, a second close in the same run succeeds and writes the file that
  // was left out.
  fs::permissions(program.folder / "ScoreArc.txt", fs::perms(0644));
  QVERIFY(program.Form1.close());
  QVERIFY(program.folder.Exists("ScoreRanks.txt"));
}

void ProgramLifecycleTest::ClosingTheMainWindowLeavesTheArchiveWindowAlone() {
  StartedProgram program;
  program.windows.Show();
  program.Form1.Scores->click();
  // The default item is the only one in the archive, hence one Atr and a total of 1.
  const QString summary = "Atr 1  Har 0 Ord 0 Tot 1";
  QTRY_COMPARE(program.Form2.Label1->text(), summary);
  program.Form1.activateWindow();
  // The main window has to be active before the close, so that closing it really takes the
  // activation away.
  QTRY_COMPARE(QApplication::activeWindow(), &program.Form1);
  program.Form2.Archive().Add("0300|2|Har|3|Ann");  // a refresh would count it

  QVERIFY(program.Form1.close());
  // Lets the events that follow the close arrive first; a refresh they caused would turn the
  // summary into Har 1 and Tot 2.
  QCoreApplication::processEvents();
  QVERIFY(!program.Form1.isVisible());
  QVERIFY(program.Form2.isVisible());
  QCOMPARE(program.Form2.Label1->text(), summary);
}

}  // namespace varnholt

QTEST_MAIN(varnholt::ProgramLifecycleTest)
#include "program_lifecycle_test.moc"
