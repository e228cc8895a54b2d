#include "events/game_search.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>

#include "runtime/file.h"
#include "runtime/file_names.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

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

// The name with its ASCII letters in lower case and any other character as '?'.
std::string FoldedName(const fs::path& name) {
  std::string folded;
  for (const auto character : name.native()) {
    const auto code = static_cast<std::make_unsigned_t<fs::path::value_type>>(character);
    const bool upper = code >= 'A' && code <= 'Z';
    folded.push_back(code < 0x80 ? static_cast<char>(upper ? code - 'A' + 'a' : code) : '?');
  }
  return folded;
}

// True for a folder named as those where players install the game, in any case: the Program
// Files folders, "Games", "GOG Games", and any folder whose name holds "Westwood" or "Dune".
bool IsInstallFolder(const fs::path& folder) {
  const std::string name = FoldedName(folder.filename());
  return name.starts_with("program files") || name == "games" || name == "gog games" ||
         name.find("westwood") != std::string::npos || name.find("dune") != std::string::npos;
}

// A folder to look into, `depth` levels below its root.
struct Pending {
  fs::path folder;
  const SearchRoot* root;
  int depth;
};

// The folders waiting to be looked into: install folders first, then the others in the order
// they were met, which is level by level.
class Waiting {
 public:
  void Add(Pending pending) {
    (IsInstallFolder(pending.folder) ? install_folders_ : others_).push_back(std::move(pending));
  }
  bool Empty() const { return install_folders_.empty() && others_.empty(); }
  // The next folder to look into; not while Empty().
  Pending Next() {
    std::deque<Pending>& queue = install_folders_.empty() ? others_ : install_folders_;
    Pending next = std::move(queue.front());
    queue.pop_front();
    return next;
  }

 private:
  std::deque<Pending> install_folders_;
  std::deque<Pending> others_;
};

// Where the game lies for a folder found: its path as the root stands for it.
fs::path StandingFor(const Pending& pending) {
  const SearchRoot& root = *pending.root;
  return root.stands_for.empty() ? pending.folder
                                 : root.stands_for / pending.folder.lexically_relative(root.folder);
}

// Looks at the entries of one folder until `deadline`: the folder goes into `found` when it
// holds "hs.dat", its subfolders into `waiting` while the root's depth allows. False when the
// time ran out first.
bool LookInto(const Pending& pending, Clock::time_point deadline, Waiting& waiting,
              std::vector<fs::path>& found) {
  std::error_code error;
  for (fs::directory_iterator it(pending.folder, error), end; !error && it != end;
       it.increment(error)) {
    if (Clock::now() >= deadline) return false;
    if (IsHsFile(*it)) found.push_back(StandingFor(pending));
    if (pending.depth < pending.root->depth && IsFolderToSearch(*it)) {
      waiting.Add({it->path(), pending.root, pending.depth + 1});
    }
  }
  return true;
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

FoundFolders FindGameFolders(const std::vector<SearchRoot>& roots, Clock::duration time) {
  const Clock::time_point deadline = Clock::now() + time;
  Waiting waiting;
  for (const SearchRoot& root : roots) waiting.Add({root.folder, &root, 0});
  std::vector<fs::path> found;
  bool stopped_early = false;
  while (!waiting.Empty() && !stopped_early) {
    stopped_early = Clock::now() >= deadline || !LookInto(waiting.Next(), deadline, waiting, found);
  }
  std::map<fs::path, fs::path> by_place;  // a folder reached by two paths: the first found
  for (fs::path& folder : found) by_place.try_emplace(Resolved(folder), std::move(folder));
  FoundFolders result{{}, stopped_early};
  for (auto& [place, folder] : by_place) result.folders.push_back(std::move(folder));
  std::ranges::sort(result.folders);
  return result;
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
