// The score archive: one archive line for every distinct game ever seen, in a sorted list that
// the archive window shows, kept across runs in "ScoreArc.txt".
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "runtime/sorted_strings.h"

namespace varnholt {

using ArchiveList = SortedStringList;

inline constexpr std::string_view kDefaultArchiveLine = "1500|9|Atr|B|Kell Arno ";
inline constexpr size_t kMaxArchiveLineLength = 80;

// Fills the list from "Scorearc.txt" of the folder, each line cut at 80 characters; a file that
// cannot be opened gives the default line alone. An error after the open raises.
void LoadArchive(const std::filesystem::path& folder, ArchiveList& archive);

// Writes the list to "ScoreArc.txt" of the folder, one line per item; every failure raises
// InOutError and leaves the earlier file whole.
void SaveArchive(const std::filesystem::path& folder, const ArchiveList& archive);

// Deletes every item identical to the one before it.
void RemoveDuplicateLines(ArchiveList& archive);

// Deletes every item equal to the one before it but for the case of the letters a to z, and
// returns the summary: the number of items per house marker and the total.
std::string RefreshArchive(ArchiveList& archive);

}  // namespace varnholt
