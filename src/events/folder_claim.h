// One program per game folder: a start takes the folder's lock before it reads or writes
// anything there, and a start that finds the folder held by a running copy ends at once. The
// running copy publishes in its lock how a later start may reach it, to bring its main window to
// the front: each front end its own kind of address.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "runtime/folder_lock.h"

namespace varnholt {

// A running copy that holds the game folder.
struct RunningCopy {
  std::filesystem::path folder;
  std::string contact;  // what it published: "KIND ADDRESS", or empty

  // The address of a contact of the kind `kind`, or nothing for one of another kind (the
  // Windows program under Wine and the Linux program on one folder cannot reach each other).
  std::optional<std::string> AddressOf(std::string_view kind) const;
};

// Takes the game folder's lock: the lock, held or, where no lock can be had, not held (the
// program then runs as it would without one), or the running copy that holds the folder.
std::variant<FolderLock, RunningCopy> ClaimGameFolder(const std::filesystem::path& folder);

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

}  // namespace varnholt
