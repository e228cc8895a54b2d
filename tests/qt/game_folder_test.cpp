// Finding the game on the toolkit: the chooser dialog (what it lists and says, OK, Esc, Browse,
// the warning for a folder without hs.dat), the switch to another folder through the menu, and
// the box of a wrong command line.
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <array>
#include <chrono>
#include <functional>
#include <iterator>
#include <string>
#include <variant>

#include "events/command_line.h"
#include "events/program_start.h"
#include "qt/game_folder_dialog.h"
#include "qt/immediate_exit.h"
#include "qt/program_host.h"
#include "qt/second_start.h"
#include "qt/settings_memory.h"
#include "window_fixtures.h"

namespace varnholt {

namespace fs = std::filesystem;
using testing::FixedTime;
using testing::OnNextModal;
using testing::TempFolder;

namespace {

// A game folder of the made-up home's Wine prefix, holding one game of the player.
fs::path Game(const TempFolder& home, const std::string& name, const std::string& player) {
  const fs::path folder = home / ".wine/drive_c" / name;
  fs::create_directories(folder);
  home.Write(".wine/drive_c/" + name + "/hs.dat",
             testing::ImageBytes(testing::MakeImage({{5, 1, 4, 812, player}})));
  return folder;
}

QString Shown(const fs::path& folder) {
  return QString::fromStdString(folder.string());
}

// Time enough for any search here to see every folder.
constexpr auto kNoHurry = std::chrono::minutes(10);

// The finding of a start in a made-up home, whose settings are kept in `memory`.
GameFinding FindingIn(const TempFolder& home, GameFolderMemory& memory,
                      GameFolderChooser& chooser) {
  return {[&home] { return WinePrefixRoots(home.path(), home / "data"); },
          {},
          memory,
          chooser,
          kNoHurry};
}

// The main window of the program that RunProgram runs, once it shows a read of `player`'s game.
TForm1* MainWindowShowing(const QString& player) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* form = dynamic_cast<TForm1*>(widget);
    if (form != nullptr && form->isVisible() && form->Memo1->Lines().size() >= 21 &&
        form->Memo1->Lines().at(2).endsWith(player)) {
      return form;
    }
  }
  return nullptr;
}

}  // namespace

class GameFolderTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void DialogSaysWhatToChooseAndListsWhatWasFound();
  void EscCancelsTheChoice();
  void AFolderWithoutHsDatIsTakenOnceConfirmed();
  void BrowseAddsTheFolderChosenThere();
  void BrowseThenCancelWritesNothing();
  void AFolderIsRememberedByItsBytes();
  void AnotherFolderStartsTheWindowsAfresh();
  void WrongCommandLineShowsTheReasonAndTheUsage();
  void BoxOfAHeldFolderNamesItInAnyEncoding();

 private:
  TempFolder config_;  // the user's settings folder while the tests run: ~/.config stays as it is
};

void GameFolderTest::initTestCase() {
  for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    QSettings::setPath(format, QSettings::UserScope, Shown(config_.path()));
  }
}

void GameFolderTest::DialogSaysWhatToChooseAndListsWhatWasFound() {
  const TempFolder home;
  const fs::path a = Game(home, "A", "Ann");
  const fs::path b = Game(home, "B", "Bob");
  GameFolderDialog dialog({{a, b}}, {});
  QCOMPARE(dialog.windowTitle(), "Game folder");
  QVERIFY(dialog.Sentence->text().contains("the folder that holds hs.dat"));
  QCOMPARE(dialog.ListLabel->buddy(), dialog.Folders);
  QVERIFY(!dialog.Folders->accessibleName().isEmpty());
  QCOMPARE(dialog.Folders->count(), 2);
  QCOMPARE(dialog.Folders->item(1)->text(), Shown(b));
  QCOMPARE(dialog.Chosen(), a);
  QVERIFY(dialog.Buttons->button(QDialogButtonBox::Ok)->isDefault());

  OnNextModal<GameFolderDialog>([](GameFolderDialog& shown) {
    QTest::keyClick(shown.Folders, Qt::Key_Down);
    QTest::keyClick(&shown, Qt::Key_Return);
  });
  QCOMPARE(dialog.exec(), QDialog::Accepted);
  QCOMPARE(dialog.Chosen(), b);

  GameFolderDialog none({}, {});
  QVERIFY(none.ListLabel->text().contains("No folder with hs.dat was found"));
  QVERIFY(!none.ListLabel->text().contains('&'));  // Alt+B is the Browse button's alone
  QVERIFY(!none.Buttons->button(QDialogButtonBox::Ok)->isEnabled());

  GameFolderDialog stopped({{a}, true}, {});
  QVERIFY(stopped.ListLabel->text().contains("the search stopped before it had looked"));
}

// A start that is to find the game, whose choice the player cancels, writes nothing anywhere.
void GameFolderTest::EscCancelsTheChoice() {
  const TempFolder home;
  const fs::path a = Game(home, "A", "Ann");
  Game(home, "B", "Bob");
  SettingsMemory memory(Shown(home / "settings.ini"));
  DialogGameFolderChooser chooser;
  const GameFinding finding = FindingIn(home, memory, chooser);
  OnNextModal<GameFolderDialog>(
      [](GameFolderDialog& shown) { QTest::keyClick(&shown, Qt::Key_Escape); });
  QCOMPARE(FindGameFolder(finding), std::nullopt);
  QVERIFY(!fs::exists(home / "settings.ini"));
  QCOMPARE(home.Names(), std::vector<std::string>{".wine"});
  QCOMPARE(std::distance(fs::directory_iterator(a), fs::directory_iterator()), 1);  // hs.dat
}

void GameFolderTest::AFolderWithoutHsDatIsTakenOnceConfirmed() {
  const TempFolder folder;
  GameFolderDialog dialog({}, folder.path());
  QCOMPARE(dialog.Chosen(), folder.path());
  int warnings = 0;
  const auto answer = [&warnings](QMessageBox::StandardButton button) {
    return [&warnings, button](QMessageBox& box) {
      ++warnings;
      QVERIFY(box.text().contains("holds no hs.dat"));
      QCOMPARE(box.defaultButton(), box.button(QMessageBox::No));
      box.button(button)->click();
    };
  };
  OnNextModal<QMessageBox>(answer(QMessageBox::No));
  dialog.Buttons->button(QDialogButtonBox::Ok)->click();
  QCOMPARE(warnings, 1);
  QCOMPARE(dialog.result(), QDialog::Rejected);  // still open, as no answer closed it

  OnNextModal<QMessageBox>(answer(QMessageBox::Yes));
  dialog.Buttons->button(QDialogButtonBox::Ok)->click();
  QCOMPARE(warnings, 2);
  QCOMPARE(dialog.result(), QDialog::Accepted);
}

void GameFolderTest::BrowseAddsTheFolderChosenThere() {
  const TempFolder home;
  const fs::path a = Game(home, "A", "Ann");
  const fs::path b = Game(home, "B", "Bob");
  GameFolderDialog dialog({{a}}, {});
  OnNextModal<QFileDialog>([&b](QFileDialog& files) {
    files.selectFile(Shown(b));
    static_cast<QDialog&>(files).accept();
  });
  dialog.Browse->click();
  QCOMPARE(dialog.Folders->count(), 2);
  QCOMPARE(dialog.Chosen(), b);
  QCOMPARE(config_.Names(), std::vector<std::string>{});  // the folder dialog keeps no history
}

// Browse, then Cancel in the folder dialog and in the chooser: nothing is written anywhere, not
// even in the user's settings folder.
void GameFolderTest::BrowseThenCancelWritesNothing() {
  const TempFolder home;
  Game(home, "A", "Ann");
  Game(home, "B", "Bob");
  SettingsMemory memory;  // the program's own settings, in the user's settings folder
  DialogGameFolderChooser chooser;
  OnNextModal<GameFolderDialog>([](GameFolderDialog& shown) {
    OnNextModal<QFileDialog>([](QFileDialog& files) { files.reject(); });
    shown.Browse->click();  // returns once the folder dialog is cancelled
    QTest::keyClick(&shown, Qt::Key_Escape);
  });
  QCOMPARE(FindGameFolder(FindingIn(home, memory, chooser)), std::nullopt);
  QCOMPARE(config_.Names(), std::vector<std::string>{});
  QCOMPARE(home.Names(), std::vector<std::string>{".wine"});
}

// A folder whose name is not valid UTF-8 is remembered as it is, so the next start takes it
// without asking; the names that earlier versions kept as text are read as they were.
void GameFolderTest::AFolderIsRememberedByItsBytes() {
  const TempFolder home;
  Game(home, "A", "Ann");
  const fs::path odd = Game(home,
                            "Dune\xFF"
                            "2000",
                            "Bob");
  {
    SettingsMemory memory(Shown(home / "settings.ini"));
    DialogGameFolderChooser chooser;
    OnNextModal<GameFolderDialog>([](GameFolderDialog& shown) {
      shown.Folders->setCurrentRow(1);
      shown.Buttons->button(QDialogButtonBox::Ok)->click();
    });
    QCOMPARE(FindGameFolder(FindingIn(home, memory, chooser)), odd);
  }
  // A copy of the file, which is read afresh as the next start reads it.
  fs::copy_file(home / "settings.ini", home / "next.ini");
  SettingsMemory memory(Shown(home / "next.ini"));
  QCOMPARE(memory.Recall(), odd);
  DialogGameFolderChooser chooser;  // not shown: the remembered folder holds hs.dat
  QCOMPARE(FindGameFolder(FindingIn(home, memory, chooser)), odd);

  home.Write("earlier.ini", "[General]\nGameFolder=/games/D\xC3\xBCne 2000\n");
  QCOMPARE(SettingsMemory(Shown(home / "earlier.ini")).Recall(),
           fs::path("/games/D\xC3\xBCne 2000"));
}

// The switch runs the close sequence on the first folder, remembers the second and reads it
// with windows of its own.
void GameFolderTest::AnotherFolderStartsTheWindowsAfresh() {
  const TempFolder home;
  const fs::path first = Game(home, "A", "Ann");
  const fs::path second = Game(home, "B", "Bob");
  const testing::ErrorBoxRecorder errors;
  SettingsMemory memory(Shown(home / "settings.ini"));
  DialogGameFolderChooser chooser;
  const GameFinding finding = FindingIn(home, memory, chooser);

  QTimer steps;
  int step = 0;
  connect(&steps, &QTimer::timeout, [&] {
    if (step == 0 && MainWindowShowing("Ann") != nullptr) {
      ++step;
      OnNextModal<GameFolderDialog>([&](GameFolderDialog& shown) {
        QCOMPARE(shown.Chosen(), first);
        shown.Folders->setCurrentRow(1);
        shown.Buttons->button(QDialogButtonBox::Ok)->click();
      });
      MainWindowShowing("Ann")->GameFolder1->trigger();
    } else if (step == 1 && MainWindowShowing("Bob") != nullptr) {
      ++step;
      MainWindowShowing("Bob")->close();
    }
  });
  steps.start(10);
  int argc = 0;
  QtProgramHost host(argc, nullptr);  // the application runs already
  QCOMPARE(RunProgram(host, {first, FolderLock::Take(first)}, FixedTime(), finding), 0);
  QCOMPARE(step, 2);
  QCOMPARE(errors.texts, QStringList());
  for (const char* name : {"ScoreArc.txt", "ScoreRanks.txt", "scores.txt"}) {
    QVERIFY2(fs::exists(first / name), name);
    QVERIFY2(fs::exists(second / name), name);
  }
  QCOMPARE(memory.Recall(), second);
}

// The box of a folder that a running copy out of reach holds names the folder, also one whose
// name is not valid in the system's encoding.
void GameFolderTest::BoxOfAHeldFolderNamesItInAnyEncoding() {
  const fs::path folder = "/tmp/D\xFCne 2000";
  QString text;
  OnNextModal<QMessageBox>([&text](QMessageBox& box) {
    text = box.text();
    box.accept();
  });
  QVERIFY(!MeetRunningCopy({folder, ""}, "."));
  QVERIFY(text.contains(QFile::decodeName(folder.c_str())));
}

void GameFolderTest::WrongCommandLineShowsTheReasonAndTheUsage() {
  const std::array<std::string, 1> arguments = {"--frobnicate"};
  const auto exit = std::get<ImmediateExit>(ReadCommandLine(arguments, "1.0.0"));
  QCOMPARE(exit.code, 2);
  QString text;
  QString usage;
  OnNextModal<QMessageBox>([&](QMessageBox& box) {
    text = box.text();
    usage = box.informativeText();
    QCOMPARE(box.icon(), QMessageBox::Critical);
    box.button(QMessageBox::Ok)->click();
  });
  ShowCommandLineBox(exit);
  QCOMPARE(text, "varnholt: unknown option --frobnicate");
  QVERIFY(usage.contains("Usage: varnholt [GAME_FOLDER]"));
  QVERIFY(usage.contains("--find-game"));
}

}  // namespace varnholt

QTEST_MAIN(varnholt::GameFolderTest)
#include "game_folder_test.moc"
