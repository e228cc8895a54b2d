// The names of the program's files beside the game's "hs.dat" (or beside its copy, where the
// program keeps its files there). A name is found in any letter case (FindFile), and a save
// keeps the spelling of the file it replaces; a name is spelled as below only where the program
// makes the file. The lock file is the runtime's own, kLockFileName.
#pragma once

#include <string_view>
#include <vector>

namespace varnholt {

// The two files that every player of the game's scores keeps, with the spellings they have
// always had: the rank table is loaded and named as "Scores.txt", and first made as
// "scores.txt"; the archive is loaded as "Scorearc.txt", and named and first made as
// "ScoreArc.txt".
inline constexpr std::string_view kRankTableName = "Scores.txt";
inline constexpr std::string_view kRankTableMadeName = "scores.txt";
inline constexpr std::string_view kArchiveName = "ScoreArc.txt";
inline constexpr std::string_view kArchiveLoadName = "Scorearc.txt";
// Where the archive's lines wait when the end of the session finds "ScoreArc.txt" unwritable.
inline constexpr std::string_view kArchiveWaitingName = "ScoreArcWaiting.txt";
// The mission statistics report, written at every close.
inline constexpr std::string_view kMissionReportName = "ScoreRanks.txt";
// The game journal, and where its rows wait while it cannot be written.
inline constexpr std::string_view kJournalName = "ScoreJournal.csv";
inline constexpr std::string_view kJournalWaitingName = "ScoreJournalWaiting.csv";
// The statistics page.
inline constexpr std::string_view kStatsPageName = "ScoreStats.html";

// Every file the program saves by replacing it, whose leftovers a killed save may leave: the
// journal only when it makes it.
inline const std::vector<std::string_view> kSavedFiles = {
    kRankTableMadeName, kArchiveName,        kMissionReportName, kStatsPageName,
    kJournalName,       kJournalWaitingName, kArchiveWaitingName};

}  // namespace varnholt
