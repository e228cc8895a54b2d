/*
 * Takes the program from its command line to its exit code. ProgramMain settles one folder and
 * claims it, and RunProgram then opens a fresh set of windows for each folder that RunGameFolders
 * hands it. The early returns come before the claim, so a cancelled choice leaves no trace in a
 * folder.
 */
#include "events/program_start.h"

#include <optional>
#include <utility>
#include <variant>

#include "events/program.h"
#include "runtime/locale_time.h"
#include "version.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;

// The folder the program works on: the one given, else the home folder, else the one found.
std::optional<fs::path> StartFolder(const StartRequest& start,
                                    const std::optional<HomeFolder>& home,
                                    const GameFinding& finding) {
  if (start.folder) return start.folder;
  // A home marked only_a_game_folder counts only when it passes IsGameFolder; otherwise the search
  // below decides, as it does without a home.
  if (home && (!home->only_a_game_folder || IsGameFolder(home->folder, finding.store))) {
    return home->folder;
  }
  return FindGameFolder(finding);
}

}  // namespace

int ProgramMain(ProgramHost& host, std::span<const std::string> arguments) {
  const auto command_line = ReadCommandLine(arguments, VARNHOLT_VERSION_TEXT);
  if (const auto* exit = std::get_if<ImmediateExit>(&command_line)) {
    return host.ReportImmediateExit(*exit);
  }
  const auto& start = std::get<StartRequest>(command_line);
  std::optional<HomeFolder> home;
  // The home is asked for only when the command line neither names a folder nor wants a search; a
  // host that then has none ends the program with code 1.
  if (!start.folder && !start.find_game) {
    home = host.Home();
    if (!home) return 1;
  }
  const GameFinding& finding = host.StartToolkit();
  const std::optional<fs::path> folder = StartFolder(start, home, finding);
  if (!folder) return 0;  // the player cancelled: nothing is written anywhere
  auto claim = ClaimFolders(*folder, finding.store);  // before anything in the folder is touched
  if (const auto* running = std::get_if<RunningCopy>(&claim)) return host.EndSecondStart(*running);
  return RunProgram(host, std::move(std::get<ClaimedFolder>(claim)),
                    {SystemLocalTime, UserTimeFormat()}, finding, start.minimized);
}

int RunProgram(ProgramHost& host, ClaimedFolder claimed, const TimeSource& time,
               const GameFinding& finding, bool minimized) {
  return RunGameFolders(
      std::move(claimed), finding, [&](const ClaimedFolder& folder, const LeaveFolder& leave) {
        // Owned by this call: the windows are destroyed when their loop has returned, before
        // another folder's are opened.
        const std::unique_ptr<FolderWindows> windows = host.OpenWindows(folder, time);
        windows->OnGameFolderClick([&] { return leave(windows->Main(), windows->Guard()); });
        StartProgram(folder.folders.files, windows->Main(), windows->Archive());
        TellLockFile(folder.lock, windows->Main());
        TellLockFile(folder.files_lock, windows->Main());
        // Gives the requested value once and leaves false behind, so windows opened after a switch
        // of folders are not minimised.
        windows->Show(std::exchange(minimized, false));
        return windows->RunLoop();
      });
}

}  // namespace varnholt
