#include "qt/program_host.h"

#include <QDir>
#include <QFile>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "qt/end_requests.h"
#include "qt/program_identity.h"
#include "qt/program_windows.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;

fs::path EnvironmentFolder(const char* name, const fs::path& otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr && *value == '/' ? fs::path(value) : otherwise;
}

// The Wine prefixes of the user, where Windows games are installed.
std::vector<SearchRoot> WinePrefixes() {
  const fs::path home = QFile::encodeName(QDir::homePath()).toStdString();
  return WinePrefixRoots(home, EnvironmentFolder("XDG_DATA_HOME", home / ".local" / "share"));
}

// The windows, reachable by a second start over the local socket, and ended by the signals and
// the session's end.
class QtFolderWindows : public ProgramWindowsOf<ProgramWindows> {
 public:
  QtFolderWindows(const ClaimedFolder& claimed, const TimeSource& time)
      : ProgramWindowsOf(claimed.folders, time), listener_(claimed.lock, windows.Form1) {}

  int RunLoop() override { return end_requests_.RunMainLoop(); }

 private:
  SecondStartListener listener_;
  EndRequests end_requests_{windows};
};

}  // namespace

std::optional<HomeFolder> QtProgramHost::Home() {
  std::error_code error;
  fs::path folder = fs::current_path(error);
  return HomeFolder{error ? fs::path(".") : std::move(folder)};
}

const GameFinding& QtProgramHost::StartToolkit() {
  application_.emplace(argc_, argv_);
  NameTheProgram();
  QApplication::setQuitOnLastWindowClosed(false);  // only the main window's close ends it
  memory_.emplace();
  chooser_.emplace();
  return finding_.emplace(GameFinding{WinePrefixes, {}, *memory_, *chooser_});
}

std::unique_ptr<FolderWindows> QtProgramHost::OpenWindows(const ClaimedFolder& claimed,
                                                          const TimeSource& time) {
  return std::make_unique<QtFolderWindows>(claimed, time);
}

}  // namespace varnholt
