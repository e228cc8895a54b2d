/*
 * Finds the game folder at a start and moves the program from one folder to another while it runs.
 * RunGameFolders runs the windows on a claimed folder; their callback goes through
 * ChooseAnotherGameFolder and leaves the new claim in `next`, which the loop takes up once the
 * windows have ended. A refusal or an error on the way leaves `next` empty and the program where
 * it is.
 */
#include "events/game_folder.h"

#include <algorithm>
#include <system_error>
#include <utility>
#include <variant>

#include "core/file_set.h"
#include "events/program.h"
#include "runtime/file_names.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;

bool SameFolder(const fs::path& a, const fs::path& b) {
  std::error_code error;
  // equivalent sees through links but fails when the paths do not exist; comparing the normal
  // forms then still matches "a/./b" with "a/b".
  return fs::equivalent(a, b, error) || a.lexically_normal() == b.lexically_normal();
}

}  // namespace

std::string_view FoundFoldersHeading(const FoundFolders& found) {
  if (found.stopped_early) {
    return found.folders.empty()
               ? "No folder with hs.dat was found before the search stopped, and it had not "
                 "looked everywhere: use Browse to find it."
               : "&Folders with hs.dat; the search stopped before it had looked everywhere, so "
                 "use Browse if yours is not here:";
  }
  return found.folders.empty() ? "No folder with hs.dat was found here: use Browse to find it."
                               : "&Folders with hs.dat:";
}

std::optional<fs::path> FindGameFolder(const GameFinding& finding) {
  const std::optional<fs::path> remembered = finding.memory.Recall();
  if (remembered && HoldsHsFile(*remembered, finding.store)) return remembered;
  std::optional<fs::path> folder;
  if (!finding.program_folder.empty() && HoldsHsFile(finding.program_folder, finding.store)) {
    folder = finding.program_folder;  // installed into the game's folder: the game, unasked
  } else {
    const FoundFolders found = FindGameFolders(finding.places(), finding.search_time);
    folder = found.folders.size() == 1 ? found.folders.front() : finding.chooser.Choose(found, {});
  }
  if (folder) finding.memory.Remember(*folder);
  return folder;
}

std::optional<ClaimedFolder> ChooseAnotherGameFolder(const GameFinding& finding, MainWindow& form1,
                                                     const fs::path& current) {
  const std::optional<fs::path> chosen =
      finding.chooser.Choose(FindGameFolders(finding.places(), finding.search_time), current);
  // Must come before the claim, as this program already holds the lock of `current`.
  if (!chosen || SameFolder(*chosen, current)) return std::nullopt;
  auto claim = ClaimFolders(*chosen, finding.store);
  if (const auto* running = std::get_if<RunningCopy>(&claim)) {
    finding.chooser.TellHeld(*running);
    return std::nullopt;
  }
  // Runs only with the new lock in hand; if it fails, `claim` goes out of scope and the lock with
  // it.
  if (!form1.FormCloseQuery()) return std::nullopt;
  finding.memory.Remember(*chosen);
  return std::move(std::get<ClaimedFolder>(claim));
}

int RunGameFolders(ClaimedFolder claimed, const GameFinding& finding, const FolderRun& run) {
  for (;;) {
    std::optional<ClaimedFolder> next;
    const int exit_code = run(claimed, [&](MainWindow& form1, ErrorGuard& guard) {
      guard.Run([&] { next = ChooseAnotherGameFolder(finding, form1, claimed.folders.game); });
      return next.has_value();
    });
    // Without a new folder the program is ending, so this run's exit code is the final one; on a
    // switch it is dropped.
    if (!next) return exit_code;
    claimed = std::move(*next);  // the lock of the folder left goes with it
  }
}

bool IsGameFolder(const fs::path& folder, const VirtualStore& store) {
  // One saved file is enough, so a folder whose hs.dat is gone still counts.
  return HoldsHsFile(folder, store) || std::ranges::any_of(kSavedFiles, [&](std::string_view name) {
           return FindFile(folder, name).has_value();
         });
}

}  // namespace varnholt
