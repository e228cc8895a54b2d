// Start-up to the first read shown, as a whole process, against a bare Qt window:
//   startup_probe program GAME_FOLDER   starts as `varnholt GAME_FOLDER` does (the program's own
//                                       start over its Qt host), and ends once the main window's
//                                       text box has painted its first read;
//   startup_probe settled GAME_FOLDER   the same, but ends half a second after that paint, once
//                                       the work that waits for the first read (the journal's
//                                       completion) is done: for its peak memory;
//   startup_probe bare                  shows a window with one QPlainTextEdit, and ends once it
//                                       has painted;
//   startup_probe shown GAME_FOLDER     the same window, showing the lines of the folder's first
//                                       read in the program's fixed-pitch font: what the program
//                                       shows, without the work that makes it;
//   startup_probe folder FOLDER LINES   writes a game folder with an archive of LINES lines, and
//                                       the lines of its first read for "shown".
// bench/startup.sh times them with hyperfine and measures their peak memory.
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench_archive.h"
#include "event_fixtures.h"
#include "events/program_start.h"
#include "qt/design.h"
#include "qt/program_host.h"

namespace {

constexpr int kSettleMs = 500;
constexpr const char* kShownLines = "shown.txt";  // beside the game folder's files

// Ends the process once the first paint of `widget` for which `ready` holds is done, without
// the work that the program posted meanwhile (the journal's completion) and without tearing down,
// as the user has seen the window by then.
class EndAtPaint : public QObject {
 public:
  EndAtPaint(QObject& watched, std::function<bool(QObject*)> ready, int delay_ms = 0)
      : ready_(std::move(ready)), delay_ms_(delay_ms) {
    watched.installEventFilter(this);
  }

  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Paint && ready_(object))
      QTimer::singleShot(delay_ms_, [] { std::_Exit(0); });
    return false;
  }

 private:
  std::function<bool(QObject*)> ready_;
  int delay_ms_;
};

constexpr int kFirstReadLines = 21;
std::optional<int> program_settle_ms;  // set for the program's start: when to end after the paint

// Whether `object` is the viewport of a text box that holds the first read's lines.
bool ShowsFirstRead(QObject* object) {
  const auto* box = qobject_cast<QPlainTextEdit*>(object->parent());
  return box != nullptr && box->viewport() == object &&
         box->document()->blockCount() == kFirstReadLines;
}

// Runs as soon as the program's start has made the application: from then on every paint is
// watched, so the probe adds nothing to the start but the look at each paint.
void WatchTheProgramsPaints() {
  if (program_settle_ms) new EndAtPaint(*qApp, ShowsFirstRead, *program_settle_ms);
}
Q_COREAPP_STARTUP_FUNCTION(WatchTheProgramsPaints)

// The program's own start on `folder`, as its main() runs it.
int Program(int argc, char** argv, int settle_ms) {
  program_settle_ms = settle_ms;
  varnholt::QtProgramHost host(argc, argv);
  const std::vector<std::string> arguments = {argv[2]};
  return varnholt::ProgramMain(host, arguments);
}

// A window with one text box of the main window's size, showing `text`, in `font` if given.
int Bare(const QString& text, const std::optional<QFont>& font = std::nullopt) {
  QWidget window;
  QPlainTextEdit box(&window);
  if (font) box.setFont(*font);
  box.setGeometry(8, 40, 409, 401);
  box.setPlainText(text);
  window.resize(425, 451);
  const EndAtPaint end(*box.viewport(), [](QObject*) { return true; });
  window.show();
  return QApplication::exec();
}

int Shown(const std::filesystem::path& folder) {
  QFile file(folder / kShownLines);
  if (!file.open(QIODevice::ReadOnly)) return 2;
  return Bare(QString::fromLatin1(file.readAll()), varnholt::FixedPitchFont());
}

// The game folder, and the lines that its first read shows, from a read without windows.
void WriteFolder(const std::filesystem::path& folder, int lines) {
  varnholt::bench::WriteGameFolder(folder, lines);
  varnholt::testing::ProgramEvents program({{"hs.dat", varnholt::bench::HsFile(0)}});
  program.StartAndActivate();
  std::string text;
  for (const std::string& line : program.memo.lines) text += (text.empty() ? "" : "\n") + line;
  std::ofstream(folder / kShownLines, std::ios::binary) << text;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "folder" && argc == 4) {
    WriteFolder(argv[2], std::atoi(argv[3]));
    return 0;
  }
  if (mode == "program" && argc == 3) return Program(argc, argv, 0);
  if (mode == "settled" && argc == 3) return Program(argc, argv, kSettleMs);
  QApplication application(argc, argv);
  if (mode == "bare") return Bare(QStringLiteral("File Read hs.dat"));
  if (mode == "shown" && argc == 3) return Shown(argv[2]);
  return 2;
}
