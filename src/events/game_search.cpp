#include "events/game_search.h"

#include <algorithm>
#include <functional>
#include <map>
#include <system_error>
#include <utility>

#include "runtime/file.h"
#include "runtime/file_names.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;

// Looks at the entries of `folder` while `budget` lasts; an unreadable folder has none.
void ForEachEntry(const fs::path& folder, int& budget,
                  const std::function<void(const fs::directory_entry&)>& visit) {
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end && budget > 0;
       it.increment(error), --budget) {
    visit(*it);
  }
}

bool IsFolderToSearch(const fs::directory_entry& entry) {
  std::error_code error;
  return entry.is_directory(error) && !IsLink(entry) &&
         !SameNameIgnoringCase(entry.path().filename(), "windows");
}

bool IsHsFile(const fs::directory_entry& entry) {
  std::error_code error;
  return SameNameIgnoringCase(entry.path().filename(), "hs.dat") && entry.is_regular_file(error);
}

// Searches one root level by level, so a budget spent leaves the shallow folders searched.
void Search(const SearchRoot& root, std::vector<fs::path>& found) {
  int budget = kMostEntriesPerRoot;
  std::vector<fs::path> level{root.folder};
  for (int depth = 0; depth <= root.depth && !level.empty() && budget > 0; ++depth) {
    std::vector<fs::path> below;
    for (const fs::path& folder : level) {
      bool holds_hs_file = false;
      ForEachEntry(folder, budget, [&](const fs::directory_entry& entry) {
        if (IsHsFile(entry)) holds_hs_file = true;
        if (depth < root.depth && IsFolderToSearch(entry)) below.push_back(entry.path());
      });
      if (!holds_hs_file) continue;
      found.push_back(root.stands_for.empty()
                          ? folder
                          : root.stands_for / folder.lexically_relative(root.folder));
    }
    level = std::move(below);
  }
}

// The folder as the file system resolves it, for telling two paths of one folder apart.
fs::path Resolved(const fs::path& folder) {
  std::error_code error;
  fs::path resolved = fs::weakly_canonical(folder, error);
  return error ? folder.lexically_normal() : resolved;
}

// Adds `inside` of each subfolder of `parent` (a Wine prefix of a collection of them).
void AddEachPrefix(std::vector<SearchRoot>& roots, const fs::path& parent, const fs::path& inside) {
  int budget = kMostPrefixes;
  ForEachEntry(parent, budget, [&](const fs::directory_entry& entry) {
    std::error_code error;
    if (entry.is_directory(error)) roots.push_back({entry.path() / inside, kDriveCDepth});
  });
}

}  // namespace

std::vector<fs::path> FindGameFolders(const std::vector<SearchRoot>& roots) {
  std::vector<fs::path> found;
  for (const SearchRoot& root : roots) Search(root, found);
  std::map<fs::path, fs::path> by_place;  // a folder reached by two paths: the first found
  for (fs::path& folder : found) by_place.try_emplace(Resolved(folder), std::move(folder));
  std::vector<fs::path> folders;
  for (auto& [place, folder] : by_place) folders.push_back(std::move(folder));
  std::ranges::sort(folders);
  return folders;
}

std::vector<SearchRoot> WinePrefixRoots(const fs::path& home, const fs::path& data_home) {
  const fs::path drive_c = "drive_c";
  const fs::path steam_prefix = fs::path("pfx") / drive_c;
  const fs::path compatdata = fs::path("steamapps") / "compatdata";
  std::vector<SearchRoot> roots = {{home / ".wine" / drive_c, kDriveCDepth}};
  AddEachPrefix(roots, data_home / "wineprefixes", drive_c);
  AddEachPrefix(roots, home / "Games", drive_c);
  AddEachPrefix(roots, data_home / "bottles" / "bottles", drive_c);
  AddEachPrefix(roots, home / ".var/app/com.usebottles.bottles/data/bottles/bottles", drive_c);
  AddEachPrefix(roots, home / ".PlayOnLinux" / "wineprefix", drive_c);
  AddEachPrefix(roots, data_home / "Steam" / compatdata, steam_prefix);
  AddEachPrefix(roots, home / ".steam/steam" / compatdata, steam_prefix);
  AddEachPrefix(roots, home / ".var/app/com.valvesoftware.Steam/.local/share/Steam" / compatdata,
                steam_prefix);
  return roots;
}

std::vector<SearchRoot> WindowsRoots(const WindowsFolders& folders) {
  std::vector<SearchRoot> roots = {{folders.program_folder, 0},
                                   {folders.system_drive / "Westwood" / "Dune2000", 0}};
  for (const fs::path& program_files : folders.program_files) {
    roots.push_back({program_files, kInstallFolderDepth});
    const fs::path copy = folders.store.CopyOf(program_files);
    if (!copy.empty()) roots.push_back({copy, kInstallFolderDepth, program_files});
  }
  for (const fs::path& drive : folders.fixed_drives) roots.push_back({drive, kInstallFolderDepth});
  return roots;
}

}  // namespace varnholt
