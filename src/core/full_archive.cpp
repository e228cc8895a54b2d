/*
 * Decides where a read's archive line goes and words the notice about a full archive. AddReadLine
 * tries the list first and turns to journal_only when the list raises ListError; IsJournalOnly
 * later searches that same vector. FullBoxDue and TellFullArchive both speak up only while
 * journal_only has entries or the waiting file has lines left out.
 */
#include "core/full_archive.h"

#include <algorithm>

#include "core/game_record.h"
#include "runtime/io_error.h"

namespace varnholt {
namespace {

std::string Games(size_t count) {
  return count == 1 ? "1 game" : std::to_string(count) + " games";
}

std::string FullArchiveLine(const ScoreArchive& archive) {
  std::string line =
      "ScoreArc.txt is full (" + std::to_string(ArchiveList::kMaxCount) + " lines): ";
  if (!archive.journal_only.empty()) {
    line += Games(archive.journal_only.size()) + " of this run only in ScoreJournal.csv";
  }
  if (archive.waiting.LeftOut() > 0) {
    if (!archive.journal_only.empty()) line += ", ";
    line += Games(static_cast<size_t>(archive.waiting.LeftOut())) + " of a waiting file left in it";
  }
  return line +
         ". To archive new games again, close Varnholt and move ScoreArc.txt out of the game "
         "folder: the next start begins a new archive, and the journal keeps every game";
}

}  // namespace

LineAdded AddReadLine(ScoreArchive& archive, std::string line) {
  try {
    // The line is passed without a move because run_games, or the handler below, still needs it.
    if (!archive.lines.Add(line)) return LineAdded::kHeld;
    archive.run_games.push_back(std::move(line));
    return LineAdded::kAdded;
  } catch (const ListError&) {
    if (!ReadGameRecord(line)) return LineAdded::kHeld;
    auto& games = archive.journal_only;
    // One search serves both the duplicate test and the insertion, which keeps the vector sorted
    // and free of repeats; the binary search in IsJournalOnly depends on that order.
    const auto place = std::ranges::lower_bound(games, line);
    if (place != games.end() && *place == line) return LineAdded::kHeld;
    games.insert(place, std::move(line));
    return LineAdded::kJournalOnly;
  }
}

bool IsJournalOnly(const ScoreArchive& archive, std::string_view line) {
  return std::ranges::binary_search(archive.journal_only, line);
}

bool FullBoxDue(ScoreArchive& archive) {
  if (archive.full_told || (archive.journal_only.empty() && archive.waiting.LeftOut() == 0)) {
    return false;
  }
  // Asking uses up the answer: a caller that gets true has to show the box, as later calls return
  // false.
  archive.full_told = true;
  return true;
}

void TellFullArchive(const ScoreArchive& archive, StandingNotes& notes, TextBox& memo) {
  if (archive.journal_only.empty() && archive.waiting.LeftOut() == 0) {
    return notes.End(kFullArchiveTopic);
  }
  notes.Say(memo, kFullArchiveTopic, FullArchiveLine(archive));
}

}  // namespace varnholt
