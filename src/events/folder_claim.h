// One program per game folder: a start takes the folder's lock before it reads or writes
// anything there, and a start that finds the folder held by a running copy, or no lock to be had
// there, ends at once. The
// running copy publishes in its lock how a later start may reach it, to bring its main window to
// the front: each front end its own kind of address.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "core/virtual_store.h"
#include "runtime/folder_lock.h"

namespace varnholt {

// A game folder that this start leaves alone: a running copy holds it, or no lock can be had
// there to keep a second copy out.
struct RunningCopy {
  std::filesystem::path folder;
  std::string contact;         // what the running copy published: "KIND ADDRESS", or empty
  bool unguarded = false;      // no lock can be had: no copy may work on the folder
  bool other_program = false;  // a program other than Varnholt holds the folder's lock

  // The address of a contact of the kind `kind`, or nothing for one of another kind (the
  // Windows program under Wine and the Linux program on one folder cannot reach each other).
  std::optional<std::string> AddressOf(std::string_view kind) const;
};

// Takes the game folder's lock: the lock held, or the running copy that holds the folder, or a
// folder where the system gives no lock (RunningCopy::unguarded), which no copy may work on
// unguarded.
std::variant<FolderLock, RunningCopy> ClaimGameFolder(const std::filesystem::path& folder);

// A game folder and its locks, which the program holds while it works there.
struct ClaimedFolder {
  GameFolders folders;
  FolderLock lock;        // the game folder's
  FolderLock files_lock;  // the copy's, where the program keeps its files in it; else none
};

// Takes the game folder's lock (ClaimGameFolder) and, where the program keeps its files in the
// folder's copy in `store` (FoldersOf), the copy's too: the folder claimed; or the running copy
// that holds either, which tells how to reach it in the copy's lock file first, as the game
// folder's cannot be written; or a folder where the system gives no lock.
std::variant<ClaimedFolder, RunningCopy> ClaimFolders(const std::filesystem::path& folder,
                                                      const VirtualStore& store);

// The text of the box of a start that ends on a folder that it leaves alone, before and after the
// folder's name: `after` where a running copy holds it.
std::pair<std::string_view, std::string_view> HeldFolderText(const RunningCopy& copy,
                                                             std::string_view after);

// Publishes, in a held lock, how this copy is reached: an address of the kind `kind`.
void PublishContact(const FolderLock& lock, std::string_view kind, std::string_view address);

// The box of a start that ends because a running copy holds the folder and could not be brought
// to the front: its title, and its text before and after the folder's name.
inline constexpr std::string_view kAlreadyRunningTitle = "Varnholt";
inline constexpr std::string_view kAlreadyRunningBefore =
    "Varnholt already runs for the game folder\n";
inline constexpr std::string_view kAlreadyRunningAfter =
    "\n\nOnly one Varnholt keeps a folder's scores at a time, so this one ends. The one that runs "
    "goes on: find its window titled Varnholt.";

// The box of a folder whose lock another program holds, before and after the folder's name.
inline constexpr std::string_view kOtherProgramBefore = "Another program holds the game folder\n";
inline constexpr std::string_view kOtherProgramAfter =
    "\n\nIt keeps Varnholt out: Varnholt reads and writes nothing there. Close that program, "
    "then start Varnholt on the folder again.";

// The box of a folder where no lock can be had, before and after the folder's name.
inline constexpr std::string_view kUnguardedBefore = "Varnholt cannot guard the game folder\n";
inline constexpr std::string_view kUnguardedAfter =
    "\n\nThe system gives no lock there to keep a second Varnholt out, so Varnholt does not work "
    "on it.";

// The text box's line when a link stands at the lock file's name.
inline constexpr std::string_view kLockLinkTopic = "lock file link";
inline constexpr std::string_view kLockLinkNote =
    ".varnholt.lock is a link: Varnholt left the file it points to as it was and guards the game "
    "folder with the folder's own lock";

}  // namespace varnholt
