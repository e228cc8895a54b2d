// The mission statistics report "ScoreRanks.txt": per mission level the best, worst and average
// score and the number of games, over all houses and per house, made from the archive.
#pragma once

#include <filesystem>

#include "core/score_archive.h"

namespace varnholt {

// Writes the 25-line report of every archive line whose score and level read as numbers and
// whose level is 1 to 9. Every failure raises InOutError and leaves an earlier report whole.
void WriteMissionReport(const std::filesystem::path& folder, const ArchiveList& archive);

}  // namespace varnholt
