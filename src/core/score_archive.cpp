/*
 * Loads, saves and sums up the archive list. LoadArchive must run before SaveArchive, which
 * otherwise refuses to write; both go through the archive's KeptFile, which tracks what has been
 * taken in of the file on disk. HouseTally listens to the list and keeps its counts in step with
 * each change, and the summary functions add the games that only the journal holds.
 */
#include "core/score_archive.h"

#include <array>
#include <vector>

#include "core/game_record.h"
#include "core/archive_waiting.h"
#include "runtime/file_names.h"
#include "runtime/io_error.h"
#include "runtime/text_file.h"

namespace varnholt {

HouseTally::HouseTally(ArchiveList& lines) : lines_(lines) {
  lines_.AddListener(this);
  AfterReset();
}

const std::array<int, kMarkedHouses>& HouseTally::counts() {
  if (!counted_) {
    counts_ = {};
    games_ = 0;
    // Set before the call, because Count returns at once while the tally is not counted.
    counted_ = true;
    Count(0, lines_.Count() - 1, +1);
  }
  return counts_;
}

int HouseTally::games() {
  counts();
  return games_;
}

HouseTally::~HouseTally() {
  lines_.RemoveListener(this);
}

// Sign is +1 for lines that have joined the list and -1 for lines about to leave it, which must be
// read while still there. Before the first full count changes are ignored, since that count will
// cover them.
void HouseTally::Count(int first, int last, int sign) {
  if (!counted_) return;
  for (int i = first; i <= last; ++i) {
    if (HoldsNoGame(lines_.Get(i))) continue;
    games_ += sign;
    const MarkedHouseSet houses = FindHouseMarkers(lines_.Get(i), false);
    for (int house = 0; house < kMarkedHouses; ++house) counts_[house] += houses[house] ? sign : 0;
  }
}

void LoadArchive(const std::filesystem::path& folder, ScoreArchive& archive) {
  archive.loaded = true;
  const bool loaded = archive.file.Load(folder, [&](std::string&& text) {
    std::vector<std::string_view> lines = LinesOf(text, kMaxArchiveLineLength);
    // Noted before AddAll, because a list that is too long makes the load raise there and nothing
    // after it would run.
    archive.full_told = lines.size() > ArchiveList::kMaxCount;  // the box comes now
    archive.lines.AddAll(std::move(text), std::move(lines));
  });
  if (!loaded) archive.lines.Add(std::string(kDefaultArchiveLine));
  // Comes after the file's own lines, so that only games the list still lacks are taken from the
  // waiting files.
  TakeInWaitingLines(folder, archive);
  if (archive.waiting.LeftOut() > 0) {
    archive.full_told = true;
    throw ListError();
  }
}

bool SaveArchive(const std::filesystem::path& folder, ScoreArchive& archive, TextBox& memo,
                 StandingNotes& notes) {
  bool ready = false;
  try {
    ready = archive.loaded && archive.file.ReadyToSave(folder, [&](std::string&& text) {
      archive.lines.AddAllNew(LinesOf(text, kMaxArchiveLineLength));
    });
  } catch (const ListError&) {
    // more lines than the list holds: the file is never cut to what fits
  }
  archive.file.Tell(notes, memo);
  if (!ready) {
    // A refused file has already been told through Tell, so this line is for the other cases: no
    // load yet, or lines that do not fit.
    if (!archive.file.refused()) memo.Append(kArchiveNotSavedLine);
    return false;
  }
  FileReplacement file(PathForSaving(folder, kArchiveName));
  for (int i = 0; i < archive.lines.Count(); ++i) file.WriteLine(archive.lines.Get(i));
  file.Commit();
  archive.file.Saved(folder);
  // Must follow the commit: until the archive file holds their games, the waiting files may be the
  // only place on disk that does.
  RemoveWaitingFiles(folder, archive);
  TellArchiveWaiting(archive, notes, memo);
  return true;
}

void RemoveDuplicateLines(ArchiveList& archive) {
  archive.DeleteExactRepeats();
}

std::string SummaryText(const std::array<int, kMarkedHouses>& counts, int total) {
  return "Atr " + std::to_string(counts[0]) + "  Har " + std::to_string(counts[1]) + " Ord " +
         std::to_string(counts[2]) + " Tot " + std::to_string(total);
}

std::string RefreshArchive(ScoreArchive& archive) {
  archive.lines.DeleteCaseRepeats();
  return ArchiveSummary(archive);
}

int ArchiveGames(ScoreArchive& archive) {
  return archive.houses.games() + static_cast<int>(archive.journal_only.size());
}

std::string ArchiveSummary(ScoreArchive& archive) {
  // A copy, so that adding the journal's games leaves the tally's own counts alone.
  std::array<int, kMarkedHouses> counts = archive.houses.counts();
  for (const std::string& game : archive.journal_only) {
    const MarkedHouseSet houses = FindHouseMarkers(game, false);
    for (int house = 0; house < kMarkedHouses; ++house) counts[house] += houses[house] ? 1 : 0;
  }
  return SummaryText(counts, ArchiveGames(archive));
}

std::string WidestSummary() {
  constexpr int kMost = ArchiveList::kMaxCount;
  return SummaryText({kMost, kMost, kMost}, kMost);
}

}  // namespace varnholt
