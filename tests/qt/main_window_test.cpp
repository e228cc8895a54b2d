// The main window on the toolkit: its first read on showing, the read button, the move back
// from the archive window, the menu's items, the toolkit's timers and the fitting of the text
// box. What the events do is tested without the toolkit.
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <array>
#include <map>
#include <string>

#include "window_fixtures.h"

namespace varnholt {

using testing::CrLfLines;
using testing::OneGameHsFile;
using testing::OnNextModal;
using testing::StartedProgram;

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void ShowingReadsAndTheButtonMakesARequest();
  void MovingFromTheArchiveWindowReadsAgain();
  void MenuItemsReachTheEventsAndShowTheirMarks();
  void StartAtLogInWritesItsEntryOnlyWhenTurnedOnAndShowsItAsItIs();
  void MinimizedStartReadsAtOnceAndStaysMinimized();
  void ToolkitTimerRestartsOnlyWhenStarted();
  void ResizingFitsTheTextBox();
  void ErrorBoxIsTitledWithTheProgramsName();
  void StatisticsOpensThePageInTheBrowser();
  void StatisticsOpensThePageInAFolderOfAnotherCodePage();
  void TakeInScoresShowsWhatItWouldDoAndCancelWritesNothing();

 public slots:
  // Takes the place of the desktop's browser for "file:" addresses.
  void OpenUrl(const QUrl& url) { opened_ << url; }

 private:
  QList<QUrl> opened_;
};

void MainWindowTest::ShowingReadsAndTheButtonMakesARequest() {
  StartedProgram program({{"hs.dat", OneGameHsFile()}});
  QVERIFY(program.ShowAndWaitForTheFirstRead());
  QCOMPARE(program.Form1.Memo1->Lines().at(2),
           " 812 | 4 | Harkonnen |  5 Squad Leader      | Paul");
  program.Form1.ReadBut->click();
  QCOMPARE(program.Form1.Memo1->Lines().size(), 23);
  QCOMPARE(program.Form1.Memo1->Lines().last(), "Number of timed reads 1");
  QCOMPARE(program.errors.texts, QStringList());
}

void MainWindowTest::MovingFromTheArchiveWindowReadsAgain() {
  StartedProgram program({{"hs.dat", OneGameHsFile()}});
  QVERIFY(program.ShowAndWaitForTheFirstRead());
  program.Form1.Memo1->Clear();
  program.Form1.Scores->click();
  QTRY_COMPARE(QApplication::activeWindow(), &program.Form2);
  QCOMPARE(program.Form1.Memo1->Lines().size(), 0);

  program.Form1.activateWindow();
  QTRY_COMPARE(program.Form1.Memo1->Lines().size(), 21);
}

void MainWindowTest::MenuItemsReachTheEventsAndShowTheirMarks() {
  StartedProgram program;
  TForm1& form = program.Form1;
  const std::array intervals = {form.N30sec1, form.N1min1,  form.N2min1,
                                form.N5min1,  form.N10min1, form.N20min1};
  QCOMPARE(form.PopupMenu1->actions().size(), 12);
  QVERIFY(form.N1->isSeparator());
  QCOMPARE(form.PopupMenu1->actions().indexOf(form.Statistics1), 8);
  QCOMPARE(form.Statistics1->text(), "Statistics");
  QVERIFY(!form.Statistics1->isCheckable());
  QCOMPARE(form.PopupMenu1->actions().indexOf(form.TakeInScores1), 9);
  QCOMPARE(form.TakeInScores1->text(), u"Take in scores\u2026");
  QCOMPARE(form.PopupMenu1->actions().indexOf(form.GameFolder1), 10);
  QCOMPARE(form.GameFolder1->text(), u"Game folder\u2026");
  QVERIFY(form.N5min1->isChecked());
  QVERIFY(form.AutoErase1->isChecked());
  QCOMPARE(form.Label1->text(), "Reads  every 5 minutes");

  form.N2min1->trigger();
  QCOMPARE(form.Events().Timer1.Interval(), 120000);
  QCOMPARE(form.Label1->text(), "Reads every 2 minutes");
  QCOMPARE(std::ranges::count_if(intervals, &QAction::isChecked), 1);
  QVERIFY(form.N2min1->isChecked());

  for (const bool checked : {false, true}) {
    form.AutoErase1->trigger();
    QCOMPARE(form.AutoErase1->isChecked(), checked);
    QCOMPARE(form.Events().AutoErase(), checked);
    QVERIFY(form.N2min1->isChecked());
  }
}

// The item after "Game folder...": off, with nothing written, until the player turns it on; its
// mark follows the autostart entry on the disk, also where the entry went by other hands.
void MainWindowTest::StartAtLogInWritesItsEntryOnlyWhenTurnedOnAndShowsItAsItIs() {
  const QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
  StartedProgram program;
  TForm1& form = program.Form1;
  QCOMPARE(form.PopupMenu1->actions().indexOf(form.StartAtLogIn1), 11);
  QCOMPARE(form.StartAtLogIn1->text(), "Start at log-in");
  QVERIFY(form.StartAtLogIn1->isCheckable());
  QVERIFY(!form.StartAtLogIn1->isChecked());
  QVERIFY(QDir(config.path()).isEmpty());

  const QString entry = config.filePath("autostart/io.github.varnholt.Varnholt.desktop");
  form.StartAtLogIn1->trigger();
  QVERIFY(form.StartAtLogIn1->isChecked());
  QFile file(entry);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QString exec =
      "Exec=\"" + QCoreApplication::applicationFilePath() + "\" --find-game --minimized\n";
  QVERIFY(QString::fromUtf8(file.readAll()).contains(exec));

  QVERIFY(QFile::remove(entry));  // by other hands
  emit form.PopupMenu1->aboutToShow();
  QVERIFY(!form.StartAtLogIn1->isChecked());
  form.StartAtLogIn1->trigger();
  QVERIFY(QFile::exists(entry));
  form.StartAtLogIn1->trigger();
  QVERIFY(!QFile::exists(entry));
  QVERIFY(!form.StartAtLogIn1->isChecked());
  QVERIFY(program.errors.texts.isEmpty());
  qunsetenv("XDG_CONFIG_HOME");
}

// A start at log-in does the first read, as the first showing does, and the window stays
// minimised; the journal's work starts all the same.
void MainWindowTest::MinimizedStartReadsAtOnceAndStaysMinimized() {
  StartedProgram program({{"hs.dat", OneGameHsFile()}});
  program.windows.Show(true);
  QCOMPARE(program.Form1.Memo1->Lines().size(), 21);
  QVERIFY(program.Form1.isMinimized());
  QTRY_VERIFY(program.Form1.Events().JournalSettled());
  QVERIFY(program.Form1.isMinimized());
}

void MainWindowTest::ToolkitTimerRestartsOnlyWhenStarted() {
  int ticks = 0;
  QtTimerDevice device([&ticks] { ++ticks; });
  device.Start(1000);
  QTRY_VERIFY(device.RemainingTime() < 800);
  device.Start(1000);
  // A start counts a full interval anew, give or take the timer's 5 per cent of coarseness.
  QVERIFY(device.RemainingTime() > 900);
  device.Start(30);
  QTRY_VERIFY(ticks >= 2);
  device.Stop();
  QCOMPARE(device.RemainingTime(), -1);
  const int ticks_when_stopped = ticks;
  QTest::qWait(100);
  QCOMPARE(ticks, ticks_when_stopped);
}

void MainWindowTest::ResizingFitsTheTextBox() {
  StartedProgram program;
  program.windows.Show();
  program.Form1.resize(600, 400);
  QCOMPARE(program.Form1.Memo1->geometry(), QRect(8, 40, 584, 350));
}

void MainWindowTest::ErrorBoxIsTitledWithTheProgramsName() {
  StartedProgram program({{"hs.dat", std::string(1099, '\0')}});
  program.Form1.ReadBut->click();
  QCOMPARE(program.errors.texts, QStringList({"Read beyond end of file."}));
  QCOMPARE(program.errors.titles, QStringList({"Main_window_test"}));
}

void MainWindowTest::StatisticsOpensThePageInTheBrowser() {
  StartedProgram program({{"hs.dat", OneGameHsFile()}});
  QVERIFY(program.ShowAndWaitForTheFirstRead());
  QDesktopServices::setUrlHandler("file", this, "OpenUrl");
  program.Form1.Statistics1->trigger();
  QDesktopServices::unsetUrlHandler("file");
  const QString page = QString::fromStdString((program.folder / "ScoreStats.html").string());
  QCOMPARE(opened_, QList<QUrl>({QUrl::fromLocalFile(page)}));
  QVERIFY(program.folder.Read("ScoreStats.html").find("<td>Paul</td>") != std::string::npos);
  QCOMPARE(program.errors.texts, QStringList());
}

// A folder whose name is not UTF-8, as one named in a Windows code page: the page is written and
// opened by the bytes of its path, with no error box.
void MainWindowTest::StatisticsOpensThePageInAFolderOfAnotherCodePage() {
  const testing::TempFolder parent;
  const std::filesystem::path folder = parent / "D\xFCne 2000";
  std::filesystem::create_directory(folder);
  parent.Write("D\xFCne 2000/hs.dat", OneGameHsFile());
  testing::ErrorBoxRecorder errors;
  ProgramWindows windows(folder, testing::FixedTime());
  windows.Start();
  windows.Show();
  QVERIFY(QTest::qWaitFor([&] { return windows.Form1.Memo1->Lines().size() == 21; }));
  opened_.clear();
  QDesktopServices::setUrlHandler("file", this, "OpenUrl");
  windows.Form1.Statistics1->trigger();
  QDesktopServices::unsetUrlHandler("file");
  QCOMPARE(errors.texts, QStringList());
  QCOMPARE(opened_.size(), 1);
  const std::string page = (std::filesystem::absolute(folder) / "ScoreStats.html").native();
  QCOMPARE(QByteArray::fromPercentEncoding(opened_[0].path(QUrl::FullyEncoded).toLatin1()),
           QByteArray::fromStdString(page));
  QVERIFY(parent.Read("D\xFCne 2000/ScoreStats.html").find("<td>Paul</td>") != std::string::npos);
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> Contents(const testing::TempFolder& folder) {
  std::map<std::string, std::string> files;
  for (const std::string& name : folder.Names()) files[name] = folder.Read(name);
  return files;
}

// The folder chosen in Qt's folder dialog, the preview read in its box: Cancel writes nothing
// in either folder; Take in adds the new games and says so in the text box.
void MainWindowTest::TakeInScoresShowsWhatItWouldDoAndCancelWritesNothing() {
  const testing::UserDataFolderOfTheTest data;  // where the take-in's backup goes
  StartedProgram program({{"ScoreArc.txt", CrLfLines({" 850|3|Har|5|Ann"})}});
  const testing::TempFolder other;
  other.Write("ScoreArc.txt", CrLfLines({" 850|3|Har|5|Ann", " 912|4|Ord|6|Zoe"}));
  const auto before = Contents(program.folder);
  const QString shown = QString::fromStdString(other.path().string());
  for (const auto button : {QMessageBox::Cancel, QMessageBox::NoButton}) {
    QString asked;
    OnNextModal<QFileDialog>([&](QFileDialog& files) {
      OnNextModal<QMessageBox>([&](QMessageBox& box) {
        asked = box.text();
        if (button == QMessageBox::Cancel) {
          box.button(QMessageBox::Cancel)->click();
        } else {
          box.defaultButton()->click();
        }
      });
      // The folder shown, with nothing in it selected, is the one chosen: a folder selected in
      // its parent would wait for the parent's listing, which the dialog reads in a thread.
      files.setDirectory(shown);
      static_cast<QDialog&>(files).accept();
    });
    program.Form1.TakeInScores1->trigger();
    QCOMPARE(asked, "From " + shown + ": 1 game new to this archive, 1 already in it");
    if (button == QMessageBox::Cancel) QVERIFY(Contents(program.folder) == before);
  }
  QCOMPARE(program.folder.Read("ScoreArc.txt"),
           CrLfLines({" 850|3|Har|5|Ann", " 912|4|Ord|6|Zoe"}));
  QCOMPARE(program.Form1.Memo1->Lines().last(), "Taken in from " + shown + ": 1 game");
  QCOMPARE(program.errors.texts, QStringList());
}

}  // namespace varnholt

QTEST_MAIN(varnholt::MainWindowTest)
#include "main_window_test.moc"
