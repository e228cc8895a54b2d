/*
 * Finds a file in a folder whatever the ASCII case of its name, and follows links to where they
 * lead. FindFile lists the folder, describes each entry whose name matches and takes the smallest
 * Candidate; PathForSaving builds on it. Failures of the file system end in a fallback value here.
 */
#include "runtime/file_names.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

#include "runtime/ascii.h"

namespace varnholt {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxLinks = 40;

struct Candidate {
  std::string name;
  bool regular;
  fs::file_time_type modified;
  bool exact;

  // The candidate that FindFile prefers comes first.
  bool operator<(const Candidate& other) const {
    // Regular files come first, then the newer, then the exact spelling, then the name in byte
    // order. The times are swapped between the sides: with times 10 and 20 the one of 20 sorts
    // first.
    return std::tuple(!regular, other.modified, !exact, name) <
           std::tuple(!other.regular, modified, !other.exact, other.name);
  }
};

Candidate Describe(const fs::path& folder, std::string name, std::string_view wanted) {
  std::error_code error;
  const fs::path path = folder / name;
  const bool regular = fs::is_regular_file(path, error);
  fs::file_time_type modified = fs::last_write_time(path, error);
  // An entry whose time cannot be read counts as the oldest.
  if (error) modified = fs::file_time_type::min();
  const bool exact = name == wanted;
  return {std::move(name), regular, modified, exact};
}

}  // namespace

std::optional<fs::path> FindFile(const fs::path& folder, std::string_view name) {
  std::vector<Candidate> candidates;
  std::error_code error;
  // A listing that fails midway ends the loop, and the matches found so far still count.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    auto entry = EntryName(it->path());
    if (entry && EqualIgnoringCase(*entry, name)) {
      candidates.push_back(Describe(folder, std::move(*entry), name));
    }
  }
  if (candidates.empty()) {
    // A folder that cannot be listed may still hold the file under its exact name.
    if (fs::exists(fs::symlink_status(folder / name, error))) return folder / name;
    return std::nullopt;
  }
  return folder / std::min_element(candidates.begin(), candidates.end())->name;
}

std::optional<std::string> EntryName(const fs::path& entry) {
  try {
    return entry.filename().string();
  } catch (const fs::filesystem_error&) {
    return std::nullopt;
  }
}

bool SameNameIgnoringCase(const fs::path& a, const fs::path& b) {
  const auto lower = [](auto c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
  return std::ranges::equal(a.native(), b.native(),
                            [&](auto x, auto y) { return lower(x) == lower(y); });
}

fs::path PathForSaving(const fs::path& folder, std::string_view name) {
  // With "HS.DAT" in the folder, saving "hs.dat" goes to "HS.DAT" and adds no second file.
  return FindFile(folder, name).value_or(folder / name);
}

fs::path FollowLinks(const fs::path& path) {
  fs::path current = path;
  std::error_code error;
  // The limit ends a circle of links; the path reached by then is returned, still a link.
  for (int link = 0; link < kMaxLinks && fs::is_symlink(current, error); ++link) {
    const fs::path points_to = fs::read_symlink(current, error);
    if (error) break;
    // A relative target counts from the link's own folder: /a/b pointing to c gives /a/c.
    current = points_to.is_absolute() ? points_to : current.parent_path() / points_to;
  }
  return current;
}

}  // namespace varnholt
