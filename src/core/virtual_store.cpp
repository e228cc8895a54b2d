/*
 * Decides which of two places counts for a game folder, the folder itself or its copy in the
 * store, by comparing when each "hs.dat" was last written. FoldersOf joins the steps: CopyOf maps
 * the folder into the store, HsFolder picks the side, and RefusesNewFiles probes the disk only
 * once the copy proves to be in use. An empty path means "no copy" throughout.
 */
#include "core/virtual_store.h"

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>

#include "core/file_set.h"
#include "runtime/file.h"
#include "runtime/file_names.h"
#include "runtime/io_error.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;

// Windows tells no letter case apart in a path.
bool LiesUnder(const fs::path& folder, const fs::path& parent) {
  const fs::path inner = folder.lexically_normal();
  const fs::path outer = parent.lexically_normal();
  auto part = inner.begin();
  for (const fs::path& outer_part : outer) {
    if (outer_part.empty()) continue;  // the empty last part of a path that ends in a separator
    // Whole parts are compared, not characters, so "C:\Program Files (x86)\Game" does not lie
    // under "C:\Program Files".
    if (part == inner.end() || !SameNameIgnoringCase(*part, outer_part)) {
      return false;
    }
    ++part;
  }
  return true;
}

// When the folder's "hs.dat" was last written; nothing when it has none.
std::optional<fs::file_time_type> HsFileTime(const fs::path& folder) {
  if (folder.empty()) return std::nullopt;
  const auto file = FindFile(folder, "hs.dat");
  std::error_code error;
  if (!file || !fs::is_regular_file(*file, error)) return std::nullopt;
  const fs::file_time_type time = fs::last_write_time(*file, error);
  // A file whose time cannot be read still counts as present, but as the oldest possible, so it
  // loses to a file with a readable time.
  return error ? fs::file_time_type::min() : time;
}

}  // namespace

fs::path VirtualStore::CopyOf(const fs::path& game_folder) const {
  if (folder.empty() || game_folder.empty()) return {};
  const bool redirected_here = std::ranges::any_of(
      redirected, [&](const fs::path& parent) { return LiesUnder(game_folder, parent); });
  // The root must go before the join, since joining an absolute path would replace `folder`:
  // "C:\Program Files\Game" becomes "Program Files\Game" under the store.
  return redirected_here ? folder / game_folder.lexically_normal().relative_path() : fs::path();
}

fs::path HsFolder(const fs::path& game_folder, const fs::path& copy) {
  const auto copy_time = HsFileTime(copy);
  if (!copy_time) return game_folder;
  const auto own_time = HsFileTime(game_folder);
  // Equal times leave the game folder in use.
  return !own_time || *copy_time > *own_time ? copy : game_folder;
}

GameFolders FoldersOf(const fs::path& game_folder, const VirtualStore& store) {
  const fs::path copy = store.CopyOf(game_folder);
  const bool copy_in_use = !copy.empty() && (HsFolder(game_folder, copy) == copy ||
                                             FindFile(copy, kArchiveName).has_value());
  // The probe comes last because it creates a file where the folder allows one.
  if (copy_in_use && RefusesNewFiles(game_folder)) return {game_folder, copy, copy};
  return {game_folder, copy, game_folder};
}

bool RefusesNewFiles(const fs::path& folder) {
  const fs::path probe =
      folder / (".varnholt-probe." + std::to_string(CurrentProcessId()) + ".tmp");
  File file = File::Open(probe, FileAccess::kCreateNew, FileLinks::kRefuse);
  if (!file.valid()) {
    // Only a refusal of access counts; other failures, or a link at the probe's name, give false.
    return FailureOfSystemError(file.error()) == IoFailure::kAccessDenied && !file.link();
  }
  // The file is let go before the removal, as Windows may not delete an open file.
  file = File();
  std::error_code ignored;
  fs::remove(probe, ignored);
  return false;
}

bool HoldsHsFile(const fs::path& game_folder, const fs::path& copy) {
  return HsFileTime(game_folder) || HsFileTime(copy);
}

bool HoldsHsFile(const fs::path& game_folder, const VirtualStore& store) {
  return HoldsHsFile(game_folder, store.CopyOf(game_folder));
}

}  // namespace varnholt
