// The statistics page "ScoreStats.html": the archive's and the journal's figures as pictures,
// in one page that needs nothing else: inline CSS and SVG, no script.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/file_set.h"
#include "core/score_archive.h"
#include "core/stats_figures.h"

namespace varnholt {

std::string StatsPageHtml(const StatsFigures& figures);

// Writes the page of the archive and of the folder's journal as of `now` (seconds since 1
// January 1970, UTC), replacing the page in one step; returns its path. The journal's figures
// are `journal`'s, those its reading gathered; without them, or when they do not hold for `now`,
// the journal is read whole. A failure raises InOutError and leaves an earlier page whole. A
// journal that cannot be read is left out, and the page says why. The games that found the
// archive full (`journal_only`) count as the archive's.
std::filesystem::path WriteStatsPage(const std::filesystem::path& folder,
                                     const ArchiveList& archive, int64_t now,
                                     const std::optional<JournalFigures>& journal = std::nullopt,
                                     std::span<const std::string> journal_only = {});

}  // namespace varnholt
