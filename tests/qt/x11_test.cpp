// The Qt windows on an X server with a window manager, as docks and window managers read them:
// the archive window is transient for the main window and minimised with it, and both windows
// carry the program's icon, its window class, which the desktop entry names, and the entry.
#include <QAccessible>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>

#include "qt/program_identity.h"
#include "window_fixtures.h"

namespace varnholt {

using testing::StartedProgram;

class X11Test : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();
  void ArchiveWindowIsOwnedByTheMainWindow();
  void WindowsCarryTheProgramsIconClassAndEntry();

 private:
  QProcess window_manager_;
};

namespace {

// A property of a window as xprop prints it, without the name and type.
QString Property(const QWidget& window, const QString& name) {
  QProcess xprop;
  xprop.start(QStringLiteral("xprop"), {QStringLiteral("-notype"), QStringLiteral("-id"),
                                        QString::number(window.winId()), name});
  xprop.waitForFinished();
  const QString text = QString::fromLocal8Bit(xprop.readAllStandardOutput()).trimmed();
  return text.mid(text.indexOf(QLatin1Char('=')) + 1).trimmed();
}

QString Hex(WId id) {
  return QStringLiteral("0x%1").arg(id, 0, 16);
}

// The value of a key of the desktop entry's group.
QString DesktopEntry(const QString& key) {
  QFile file(QStringLiteral(VARNHOLT_DESKTOP_ENTRY));
  if (!file.open(QIODevice::ReadOnly)) return {};
  for (const QByteArray& line : file.readAll().split('\n')) {
    if (line.startsWith(key.toLatin1() + '=')) return QString::fromUtf8(line.mid(key.size() + 1));
  }
  return {};
}

}  // namespace

// Started here, so that the test runs under any X server; a window manager already running
// refuses to be replaced, and stays.
void X11Test::initTestCase() {
  NameTheProgram();
  window_manager_.start(QStringLiteral("openbox"), {});
  QVERIFY(window_manager_.waitForStarted());
  QTRY_VERIFY(QProcess::execute(QStringLiteral("sh"),
                                {QStringLiteral("-c"),
                                 QStringLiteral("xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "
                                                "window")}) == 0);
}

void X11Test::cleanupTestCase() {
  window_manager_.terminate();
  window_manager_.waitForFinished();
}

void X11Test::ArchiveWindowIsOwnedByTheMainWindow() {
  StartedProgram program;
  program.windows.Show();
  QVERIFY(QTest::qWaitForWindowExposed(&program.Form1));
  program.Form1.Scores->click();
  QVERIFY(QTest::qWaitForWindowExposed(&program.Form2));
  QVERIFY(Property(program.Form2, QStringLiteral("WM_TRANSIENT_FOR"))
              .endsWith(Hex(program.Form1.winId())));
  // Minimised with the main window, and its own minimise and maximise buttons kept.
  program.Form1.showMinimized();
  QTRY_VERIFY(Property(program.Form2, QStringLiteral("WM_STATE")).contains("Iconic"));
  program.Form1.showNormal();
  QTRY_VERIFY(Property(program.Form2, QStringLiteral("WM_STATE")).contains("Normal"));
  const QString actions = Property(program.Form2, QStringLiteral("_NET_WM_ALLOWED_ACTIONS"));
  QVERIFY2(actions.contains("_NET_WM_ACTION_MINIMIZE") && actions.contains("_NET_WM_ACTION_CLOSE"),
           qPrintable(actions));
}

void X11Test::WindowsCarryTheProgramsIconClassAndEntry() {
  StartedProgram program;
  program.windows.Show();
  program.Form1.Scores->click();
  QVERIFY(QTest::qWaitForWindowExposed(&program.Form2));
  const QString entry = QFileInfo(QStringLiteral(VARNHOLT_DESKTOP_ENTRY)).completeBaseName();
  for (const QWidget* window :
       {static_cast<QWidget*>(&program.Form1), static_cast<QWidget*>(&program.Form2)}) {
    QVERIFY(Property(*window, QStringLiteral("WM_CLASS"))
                .endsWith(QLatin1Char('"') + DesktopEntry(QStringLiteral("StartupWMClass")) +
                          QLatin1Char('"')));
    QCOMPARE(Property(*window, QStringLiteral("_KDE_NET_WM_DESKTOP_FILE")),
             QLatin1Char('"') + entry + QLatin1Char('"'));
    QStringList sizes;
    const QRegularExpression icon(QStringLiteral("Icon \\((\\d+) x (\\d+)\\)"));
    for (const auto& size : icon.globalMatch(Property(*window, QStringLiteral("_NET_WM_ICON")))) {
      sizes << size.captured(1) + 'x' + size.captured(2);
    }
    // The icon's 256-pixel image is PNG-compressed, which Qt's ICO reader passes over.
    QCOMPARE(sizes.join(' '), "16x16 32x32 48x48");
  }
  QCOMPARE(DesktopEntry(QStringLiteral("Name")), QString::fromLatin1(kProgramName));
  // The application's name to screen readers, and no name added to the archive window's title.
  QCOMPARE(QAccessible::queryAccessibleInterface(qApp)->text(QAccessible::Name),
           QString::fromLatin1(kProgramName));
  QCOMPARE(Property(program.Form2, QStringLiteral("_NET_WM_NAME")), "\"score archive\"");
}

}  // namespace varnholt

QTEST_MAIN(varnholt::X11Test)
#include "x11_test.moc"
