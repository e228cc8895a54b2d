// The program's files are named by fixed names; on a file system whose names tell case apart, an
// existing file is found whatever the case of its name.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace varnholt {

// The entry of `folder` that a fixed name stands for: of the entries whose names equal `name`
// ignoring ASCII case, a regular file (or a link to one) before anything else, then the most
// recently modified, then the exact spelling, then the first in byte order. Loading and saving
// resolve a name alike, so both reach the same file. Nothing when no entry matches.
std::optional<std::filesystem::path> FindFile(const std::filesystem::path& folder,
                                              std::string_view name);

// The name of a folder's entry, as the program's fixed names are written; nothing for a name that
// does not convert (on Windows, one that is not valid UTF-16), which is none of those names.
std::optional<std::string> EntryName(const std::filesystem::path& entry);

// True when two names, or parts of paths, are equal but for the case of ASCII letters; compared
// as the system spells them (in UTF-16 on Windows).
bool SameNameIgnoringCase(const std::filesystem::path& a, const std::filesystem::path& b);

// Where a save of `name` goes: the entry that FindFile finds, else `name` as spelled.
std::filesystem::path PathForSaving(const std::filesystem::path& folder, std::string_view name);

// The file that `path` stands for once every symbolic link on the way is followed; `path`
// itself when it is no link. A link to nothing gives the path it points to.
std::filesystem::path FollowLinks(const std::filesystem::path& path);

}  // namespace varnholt
